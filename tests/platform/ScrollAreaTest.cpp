// The scroll area: a viewport over taller content, moved by the wheel and by
// dragging, that draws and takes the pointer only inside itself.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollArea.h"

namespace platform {
namespace {

// A 400 x 200 viewport over 600 units of content: the offset runs from 0 to 400.
struct ScrollAreaTest : ::testing::Test {
    HeadlessApp app;
    Element& viewport = app.App().SceneRoot().AddChild("Viewport");
    Element& content = viewport.AddChild("Content");
    ScrollArea& area = viewport.AddComponent<ScrollArea>();

    ScrollAreaTest() {
        viewport.SetSize({400.0f, 200.0f});
        content.SetSize({400.0f, 600.0f});
        EXPECT_TRUE(area.SetContent(&content));
    }
    // Where the content's top edge is, in the viewport's frame.
    float ContentTop() const { return content.Position().y + content.Size().y * 0.5f; }
};

TEST_F(ScrollAreaTest, TheContentStartsAtTheTopAndWheelAndDragMoveItWithinItsEnds) {
    EXPECT_FLOAT_EQ(area.MaxOffset(), 400.0f);
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f);

    ASSERT_TRUE(app.Wheel("Viewport", 1.0f));  // toward the user: the content moves up
    EXPECT_FLOAT_EQ(area.Offset(), ScrollArea::DEFAULT_WHEEL_STEP);
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f + ScrollArea::DEFAULT_WHEEL_STEP);
    app.Wheel("Viewport", 100.0f);
    EXPECT_FLOAT_EQ(area.Offset(), 400.0f);  // the content's bottom at the viewport's bottom
    app.Wheel("Viewport", -100.0f);
    EXPECT_FLOAT_EQ(area.Offset(), 0.0f);

    ASSERT_TRUE(app.Drag("Viewport", {0.0f, 150.0f}));  // the content follows the finger up
    EXPECT_FLOAT_EQ(area.Offset(), 150.0f);
    app.Drag("Viewport", {0.0f, -1000.0f});
    EXPECT_FLOAT_EQ(area.Offset(), 0.0f);

    content.SetSize({400.0f, 100.0f});  // shorter than the viewport: it stays at the top
    area.ScrollToEnd();
    EXPECT_FLOAT_EQ(area.Offset(), 0.0f);
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f);
}

TEST_F(ScrollAreaTest, TheWheelReachesTheAreaThroughWhatLiesOnItAndOnlyInsideIt) {
    // A button at the content's bottom: at first below the viewport, cut away.
    Element& row = content.AddChild("Row");
    row.SetSize({400.0f, 50.0f});
    row.SetPosition({0.0f, -250.0f});
    row.AddComponent<Button>();
    const Vector2 below = row.WorldPosition();
    ASSERT_TRUE(row.ContainsWorldPoint(below));
    EXPECT_EQ(app.App().Pointer().HitTest(below), nullptr);

    area.ScrollToEnd();
    EXPECT_EQ(app.App().Pointer().HitTest(row.WorldPosition()), &row);
    // The row does not scroll; the wheel goes on to the area beneath it.
    ASSERT_TRUE(app.Wheel("Row", -1.0f));
    EXPECT_FLOAT_EQ(area.Offset(), 400.0f - ScrollArea::DEFAULT_WHEEL_STEP);
}

TEST_F(ScrollAreaTest, OnlyAChildCanBeTheContent) {
    Element& inner = content.AddChild("Inner");
    EXPECT_FALSE(area.SetContent(&inner));
    EXPECT_EQ(area.Content(), nullptr);
    EXPECT_FLOAT_EQ(area.MaxOffset(), 0.0f);
    app.Wheel("Viewport", 1.0f);
    EXPECT_FLOAT_EQ(area.Offset(), 0.0f);
}

// The thumb shows how much is out of view and where the view is; the mark
// says that more lies below, until the end is reached.
TEST_F(ScrollAreaTest, TheBarAndTheMoreBelowMarkShowThatTheContentScrolls) {
    Element& bar = viewport.AddChild("Bar");
    bar.SetSize({8.0f, 10.0f});
    bar.SetPosition({196.0f, 0.0f});
    Element& more = viewport.AddChild("More");
    ASSERT_TRUE(area.SetBar(&bar));
    ASSERT_TRUE(area.SetMoreBelow(&more));
    EXPECT_FALSE(area.SetBar(&content.AddChild("Inside"))) << "a cue sits beside the content";
    ASSERT_TRUE(area.SetBar(&bar));
    const auto top = [&bar] { return bar.Position().y + bar.Size().y * 0.5f; };
    const auto bottom = [&bar] { return bar.Position().y - bar.Size().y * 0.5f; };

    // A third of the content is in view: a thumb a third of the viewport, at its top.
    EXPECT_TRUE(bar.IsActiveSelf());
    EXPECT_NEAR(bar.Size().y, 200.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(top(), 100.0f, 1e-3f);
    EXPECT_EQ(bar.Position().x, 196.0f);
    EXPECT_TRUE(more.IsActiveSelf());
    area.SetOffset(200.0f);
    EXPECT_NEAR(bar.Position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(more.IsActiveSelf());
    area.ScrollToEnd();
    EXPECT_NEAR(bottom(), -100.0f, 1e-3f);
    EXPECT_FALSE(more.IsActiveSelf()) << "nothing more below the end";
    area.ScrollToStart();
    EXPECT_TRUE(more.IsActiveSelf());

    // Very long content keeps a thumb one can see; content that fits shows neither cue.
    content.SetSize({400.0f, 100000.0f});
    area.SetOffset(0.0f);
    EXPECT_FLOAT_EQ(bar.Size().y, ScrollArea::MIN_BAR_LENGTH);
    content.SetSize({400.0f, 150.0f});
    area.SetOffset(0.0f);
    EXPECT_FALSE(bar.IsActiveSelf());
    EXPECT_FALSE(more.IsActiveSelf());
}

}  // namespace
}  // namespace platform
