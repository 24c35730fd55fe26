#include "shell/OrientationLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/HeadlessApp.h"

namespace Game {
namespace {

// A scene element with a portrait place moves there while the window is
// taller than wide and back when it is wide again, and a still window asks
// for no frames at all. Its parts take their own upright places and sizes in
// its frame; in a window less tall than 9:16 the outermost placed element is
// zoomed towards the centre so that the upright design still fits.
TEST(OrientationLayoutTest, FollowsTheWindowsShapeAndLeavesAStillWindowAsleep) {
    platform::HeadlessApp app;
    platform::Element& scene = app.App().SceneRoot().AddChild("Scene");
    scene.SetStretch(true);
    platform::Element& title = scene.AddChild("Title");
    title.SetPosition({0.0f, 240.0f});
    title.SetProperty(OrientationLayout::PROPERTY, "0 800 1.3");
    platform::Element& line = title.AddChild("Line");
    line.SetPosition({100.0f, 0.0f});
    line.SetSize({400.0f, 60.0f});
    line.SetProperty(OrientationLayout::PROPERTY, "0 -90");
    line.SetProperty(OrientationLayout::SIZE_PROPERTY, "300 80");
    platform::Element& list = scene.AddChild("List");
    list.SetPosition({5.0f, 6.0f});
    list.SetSize({700.0f, 200.0f});
    list.SetProperty(OrientationLayout::SIZE_PROPERTY, "500 900");  // its place is another's
    OrientationLayout::AttachTo(scene, app.App().GetStage());
    app.RunFrames(2);
    EXPECT_EQ(title.Position(), (Vector2{0.0f, 240.0f})) << "a wide window keeps the element's own place";
    EXPECT_GT(app.App().IdleWaitSeconds(), 1.0) << "nothing moves, so the loop sleeps";

    const struct {
        platform::PixelSize window;
        Vector2 position;
        float scale;
        Vector2 linePosition;
        Vector2 lineSize;
        Vector2 listSize;
    } shapes[] = {{{1080, 1920}, {0.0f, 800.0f}, 1.3f, {0.0f, -90.0f}, {300.0f, 80.0f}, {500.0f, 900.0f}},
                  {{1080, 2520}, {0.0f, 800.0f}, 1.3f, {0.0f, -90.0f}, {300.0f, 80.0f}, {500.0f, 900.0f}},
                  // 3:4: a canvas 2560 units high, three quarters of the design's.
                  {{768, 1024}, {0.0f, 600.0f}, 0.975f, {0.0f, -90.0f}, {300.0f, 80.0f}, {500.0f, 900.0f}},
                  {{1920, 1080}, {0.0f, 240.0f}, 1.0f, {100.0f, 0.0f}, {400.0f, 60.0f}, {700.0f, 200.0f}}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.window.width) + "x" + std::to_string(shape.window.height));
        list.SetPosition({5.0f, 6.0f + static_cast<float>(shape.window.width)});  // a scroll area's doing
        app.Resize(shape.window);
        app.RunFrames(1);
        EXPECT_NEAR(title.Position().x, shape.position.x, 0.01f);
        EXPECT_NEAR(title.Position().y, shape.position.y, 0.01f);
        EXPECT_NEAR(title.Scale(), shape.scale, 0.001f);
        EXPECT_EQ(line.Position(), shape.linePosition) << "a part's place is in its element's frame";
        EXPECT_EQ(line.Size(), shape.lineSize);
        EXPECT_EQ(list.Size(), shape.listSize);
        EXPECT_EQ(list.Position(), (Vector2{5.0f, 6.0f + static_cast<float>(shape.window.width)}))
            << "a size alone leaves the place alone";
    }
}

// The score board in an upright window spans the width and its texts read
// at 14 pixels or more in a window 720 pixels wide (rows included).
TEST(OrientationLayoutTest, TheScoreBoardFillsAnUprightWindowAndReadsWell) {
    for (const platform::PixelSize window :
         {platform::PixelSize{720, 1280}, platform::PixelSize{720, 1680}}) {
        platform::HeadlessOptions options;
        options.drawable = window;
        platform::HeadlessApp app(options);
        platform::Element& scene = app.App().SceneRoot().AddChild("Scene");
        scene.SetStretch(true);
        platform::Element* board = app.App().Layouts().Instantiate("ScoreBoardDialog", scene);
        ASSERT_NE(board, nullptr);
        app.App().Layouts().Instantiate("ScoreRow", *board->FindDescendant("ScoreItemParent"));
        OrientationLayout::AttachTo(scene, app.App().GetStage());
        app.RunFrames(2);

        const platform::PixelBox panel = app.PixelBoundsOf(*board->FindDescendant("Panel"));
        EXPECT_GE(panel.Width(), 0.95f * static_cast<float>(window.width));
        EXPECT_GE(panel.left, 0.0f);
        EXPECT_LE(panel.right, static_cast<float>(window.width));
        const auto& texts = app.Driver().LastFrameTexts();
        ASSERT_FALSE(texts.empty());
        for (const auto& text : texts) {
            EXPECT_GE(text.pixelSize, 14) << text.text;
        }
    }
}

}  // namespace
}  // namespace Game
