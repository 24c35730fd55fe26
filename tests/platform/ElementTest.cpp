/*
 * Checks the element tree, the stage that holds one, and the mapping between canvas and window.
 * The tree cases build a few named elements, change them and compare what the elements then
 * report. The drawing case goes further: it renders a stage through a headless driver and reads
 * the rectangles of the last frame back. Each case builds its own root or stage, so none depends
 * on what another left behind. The mapping cases at the end need no tree and work on window sizes
 * alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/elements/Element.h"
#include "platform/elements/Image.h"
#include "platform/elements/Renderer.h"
#include "platform/elements/Stage.h"
#include "platform/files/Resources.h"
#include "platform/headless/HeadlessDriver.h"

namespace platform {
namespace {

TEST(ElementTest, ShownOnlyWhenItAndAllItsAncestorsAreActive) {
    Element root("Root");
    Element& middle = root.AddChild("Middle");
    Element& leaf = middle.AddChild("Leaf");
    struct Case {
        bool root, middle, leaf, shown;
    };
    // Each of the last three rows switches off one level only, so a level that is ignored shows up
    // by itself.
    for (const Case c : {Case{true, true, true, true}, Case{false, true, true, false},
                         Case{true, false, true, false}, Case{true, true, false, false}}) {
        root.SetActive(c.root);
        middle.SetActive(c.middle);
        leaf.SetActive(c.leaf);
        EXPECT_EQ(leaf.IsActiveInHierarchy(), c.shown) << c.root << c.middle << c.leaf;
        // An element's own flag must survive a hidden ancestor: in the second row the leaf is not
        // shown, yet still reports itself active.
        EXPECT_EQ(leaf.IsActiveSelf(), c.leaf);
    }
}

TEST(ElementTest, FindsByNameAndPathAndRefusesCyclesWhenReparenting) {
    Element root("Root");
    Element& panel = root.AddChild("Panel");
    Element& button = panel.AddChild("Button");
    Element& label = button.AddChild("Label");
    // The path is relative to the element asked, so it leaves out "Root", while Path() below
    // starts with the root's name.
    EXPECT_EQ(root.Find("Panel/Button/Label"), &label);
    EXPECT_EQ(root.Find("Panel/Missing"), nullptr);
    EXPECT_EQ(root.FindDescendant("Label"), &label);
    EXPECT_EQ(panel.FindChild("Label"), nullptr);  // not a direct child
    EXPECT_EQ(label.Path(), "Root/Panel/Button/Label");

    EXPECT_FALSE(panel.SetParent(label));  // would put the panel inside itself
    // Reparenting must also take the label out of its old parent, so the button's count falls from
    // 1 to 0.
    EXPECT_TRUE(label.SetParent(root));
    EXPECT_EQ(label.Parent(), &root);
    EXPECT_EQ(button.ChildCount(), 0u);

    // The ElementRef is taken while the label still exists. Once the label is destroyed the ref
    // must give null, and the parent must have let go of it, with no frame run in between.
    ElementRef ref = label.Ref();
    label.Destroy();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(root.FindChild("Label"), nullptr);
}

TEST(ElementTest, DrawsInSiblingOrderChildrenAboveParentsAndSkipsHiddenOrTransparentSubtrees) {
    HeadlessDriver driver;
    Resources resources(driver, "/nonexistent/");
    Stage stage;
    // The name is only needed for finding an element again; in the drawn frame the panels are told
    // apart by their x positions.
    auto addPanel = [](Element& parent, const std::string& name) -> Element& {
        Element& element = parent.AddChild(name);
        element.AddComponent<Image>();
        return element;
    };
    Element& a = addPanel(stage.SceneRoot(), "A");
    addPanel(a, "A1");
    addPanel(stage.SceneRoot(), "B");
    Element& c = addPanel(stage.SceneRoot(), "C");
    addPanel(stage.PersistentRoot(), "Overlay");
    a.SetPosition({1.0f, 0.0f});
    stage.SceneRoot().FindChild("B")->SetPosition({2.0f, 0.0f});
    c.SetPosition({3.0f, 0.0f});
    stage.PersistentRoot().FindChild("Overlay")->SetPosition({4.0f, 0.0f});
    a.FindChild("A1")->SetPosition({0.5f, 0.0f});  // world x = 1.5

    auto drawnXs = [&] {
        // A new renderer for each call, so the second list cannot depend on what the first
        // renderer kept.
        Renderer renderer(driver, resources);
        renderer.Render(stage, ViewMapping::Compute({1920, 1080}, ViewMode::Expand), Color{});
        std::vector<float> xs;
        for (const RectDraw& rect : driver.LastFrameRects()) {
            // Turns a pixel rectangle back into the layout x of its centre. The window is 1920
            // wide at scale 1 with layout x = 0 in its middle, so a centre at pixel 961 gives 1.0,
            // which is A.
            xs.push_back(rect.topLeft.x + rect.size.x * 0.5f - 960.0f);
        }
        return xs;
    };
    EXPECT_EQ(drawnXs(), (std::vector<float>{1.0f, 1.5f, 2.0f, 3.0f, 4.0f}));

    // The scene order becomes B, C, A. With C transparent and B inactive, only A and its child A1
    // remain before the overlay. Were all still visible, the list would be 2, 3, 1, 1.5, 4.
    a.SetAsLastSibling();
    c.SetOpacity(0.0f);
    stage.SceneRoot().FindChild("B")->SetActive(false);
    EXPECT_EQ(drawnXs(), (std::vector<float>{1.0f, 1.5f, 4.0f}));
    // Hidden and transparent siblings keep their places, so A is third and has index 2.
    EXPECT_EQ(a.SiblingIndex(), 2);
}

TEST(ElementTest, HitTestingHonoursPositionRotationScaleAndFlip) {
    Element root("Root");
    Element& parent = root.AddChild("Parent");
    parent.SetPosition({200.0f, 0.0f});
    parent.SetScale(2.0f);
    Element& card = parent.AddChild("Card");
    card.SetSize({100.0f, 50.0f});  // world: 200 x 100 before turning
    card.SetRotationZ(90.0f);       // now 100 wide, 200 high around (200, 0)

    struct Case {
        Vector2 point;
        bool inside;
    };
    // The turned card covers x from 150 to 250 and y from -100 to 100. So (240, -95) lies just
    // inside, (260, 0) is 60 from the centre where 50 is the limit, and (200, 110) is 10 too high.
    for (const Case c :
         {Case{{200.0f, 90.0f}, true}, Case{{240.0f, -95.0f}, true}, Case{{260.0f, 0.0f}, false},
          Case{{200.0f, 110.0f}, false}, Case{{0.0f, 0.0f}, false}}) {
        EXPECT_EQ(card.ContainsWorldPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }

    // Turning 60 degrees about the vertical axis halves the (now vertical)
    // width in the card's own frame: its long side shrinks to 100 high.
    card.SetRotation({0.0f, 60.0f, 90.0f});
    // Half the long side is now 100 * cos 60° = 50, so y = 45 is inside and y = 60 is not, though
    // both were inside before this turn.
    EXPECT_TRUE(card.ContainsWorldPoint({200.0f, 45.0f}));
    EXPECT_FALSE(card.ContainsWorldPoint({200.0f, 60.0f}));
    EXPECT_TRUE(card.ContainsWorldPoint({245.0f, 0.0f}));  // the short side is untouched
}

TEST(ElementTest, WorldOpacityAndTintMultiplyDownTheTree) {
    Element root("Root");
    Element& child = root.AddChild("Child");
    root.SetOpacity(0.5f);
    child.SetOpacity(0.5f);
    // Tint multiplies channel by channel: red 1 * 0.5 and green 0.5 * 1. Opacity is kept apart
    // from it, so the world tint's alpha stays 1 while the world opacity is 0.25.
    root.SetTint(Color{1.0f, 0.5f, 1.0f, 1.0f});
    child.SetTint(Color{0.5f, 1.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(child.WorldOpacity(), 0.25f);
    EXPECT_EQ(child.WorldTint(), (Color{0.5f, 0.5f, 1.0f, 1.0f}));
}

TEST(ElementTest, ChangesMarkTheStageSoOnlyChangedFramesAreDrawn) {
    Stage stage;
    // Clears any mark a new stage starts with, so that the readings below speak only of the
    // changes made here. Taking the mark also resets it, which is why a second call gives false.
    stage.TakeChanged();
    Element& element = stage.SceneRoot().AddChild("E");
    EXPECT_TRUE(stage.TakeChanged());
    EXPECT_FALSE(stage.TakeChanged());
    element.SetPosition({0.0f, 0.0f});  // no change at all
    EXPECT_FALSE(stage.TakeChanged());
    element.SetPosition({1.0f, 0.0f});
    EXPECT_TRUE(stage.TakeChanged());
    // Adding the component and colouring it are read together, so this shows that the pair marks
    // the stage, not which of the two did.
    element.AddComponent<Image>().SetColor(Color::FromBytes(255, 0, 0));
    EXPECT_TRUE(stage.TakeChanged());
}

// A scene adds a view listener each time it starts; a long run starts thousands
// of scenes in one window, so the listeners of scenes gone must not stay.
TEST(ElementTest, AViewListenerGoesWithItsOwnerAndTakesWhatItHoldsWithIt) {
    Stage stage;
    auto held = std::make_shared<int>(0);
    // Sees the held value without keeping it alive, so it tells when the stage has let go of the
    // callback.
    const std::weak_ptr<int> watch = held;
    int calls = 0;
    Element& oldScene = stage.SceneRoot().AddChild("Old");
    stage.AddViewListener(oldScene.Ref(), [held, &calls] { ++calls; });
    // Gives up the test's own share; from here only the listener's copy keeps the value alive.
    held.reset();
    oldScene.Destroy();
    Element& newScene = stage.SceneRoot().AddChild("New");
    stage.AddViewListener(newScene.Ref(), [&calls] { ++calls; });
    // Looked at only after another listener was added, so the stage may drop a dead owner's
    // listener then and need not do so in Destroy.
    EXPECT_TRUE(watch.expired());
    // A new canvas size calls the listeners; a count of 2 would mean that the old scene's was
    // still among them.
    stage.SetCanvasSize({1280.0f, 720.0f});
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(ViewMappingTest, ExpandShowsMoreOfTheCanvasLetterboxShowsBars) {
    // The scale is the smaller of 2340 / 1920 and 1080 / 1080, so 1, and the spare width widens
    // the canvas. In the tall window it is 1080 / 1920 = 0.5625, and the canvas grows to 4160
    // high.
    const ViewMapping expand = ViewMapping::Compute({2340, 1080}, ViewMode::Expand);
    EXPECT_FLOAT_EQ(expand.scale, 1.0f);
    EXPECT_EQ(expand.canvas, (Vector2{2340.0f, 1080.0f}));
    const ViewMapping tall = ViewMapping::Compute({1080, 2340}, ViewMode::Expand);
    EXPECT_FLOAT_EQ(tall.scale, 0.5625f);
    EXPECT_FLOAT_EQ(tall.canvas.x, 1920.0f);
    EXPECT_FLOAT_EQ(tall.canvas.y, 2340.0f / 0.5625f);

    const ViewMapping letterbox = ViewMapping::Compute({2340, 1080}, ViewMode::Letterbox);
    EXPECT_EQ(letterbox.canvas, ViewMapping::REFERENCE_CANVAS);
    // The picture is 1920 of 2340 pixels wide; the 420 left over make two bars of 210.
    EXPECT_EQ(letterbox.viewport, (PixelRect{210, 0, 1920, 1080}));
    // Layout y grows upward, pixel y downward; the two conversions are inverse.
    const PixelPoint topRight = letterbox.ToPixels({960.0f, 540.0f});
    // Layout (960, 540) is the canvas's top right corner, as its origin is the centre: 210 + 1920
    // = 2130 across, and row 0.
    EXPECT_EQ(topRight, (PixelPoint{2130.0f, 0.0f}));
    EXPECT_EQ(letterbox.ToLayout(topRight), (Vector2{960.0f, 540.0f}));
}

}  // namespace
}  // namespace platform
