#include "shell/OrientationLayout.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"

namespace Game {
namespace {

// A scene element with a portrait place moves there while the window is
// taller than wide and back when it is wide again, and a still window asks
// for no frames at all.
TEST(OrientationLayoutTest, FollowsTheWindowsShapeAndLeavesAStillWindowAsleep) {
    platform::HeadlessApp app;
    platform::Element& scene = app.App().SceneRoot().AddChild("Scene");
    scene.SetStretch(true);
    platform::Element& title = scene.AddChild("Title");
    title.SetPosition({0.0f, 240.0f});
    title.SetProperty(OrientationLayout::PROPERTY, "0 800 1.3");
    OrientationLayout::AttachTo(scene, app.App().GetStage());
    app.RunFrames(2);
    EXPECT_EQ(title.Position(), (Vector2{0.0f, 240.0f})) << "a wide window keeps the element's own place";
    EXPECT_GT(app.App().IdleWaitSeconds(), 1.0) << "nothing moves, so the loop sleeps";

    const struct {
        platform::PixelSize window;
        Vector2 position;
        float scale;
    } shapes[] = {{{1080, 1920}, {0.0f, 800.0f}, 1.3f}, {{1920, 1080}, {0.0f, 240.0f}, 1.0f}};
    for (const auto& shape : shapes) {
        app.Resize(shape.window);
        app.RunFrames(1);
        EXPECT_EQ(title.Position(), shape.position) << shape.window.width << "x" << shape.window.height;
        EXPECT_FLOAT_EQ(title.Scale(), shape.scale);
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
        const auto& texts = app.Backend().LastFrameTexts();
        ASSERT_FALSE(texts.empty());
        for (const auto& text : texts) {
            EXPECT_GE(text.pixelSize, 14) << text.text;
        }
    }
}

}  // namespace
}  // namespace Game
