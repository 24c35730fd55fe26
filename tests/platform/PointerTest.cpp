/*
 * Checks how presses, moves and lifts reach elements on a stage, with no window or real input. A
 * test places elements, feeds positions and times to the dispatcher, and compares either the
 * recorded event log or the element found by a hit test. The log is shared by all recording
 * elements of a test, so it also fixes the order of events between them. Later tests change the
 * tree, switch components off or destroy an element in the middle of a press.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/elements/InputBlocker.h"
#include "platform/elements/Stage.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/input/PointerHandlers.h"
#include "platform/widgets/Button.h"

namespace platform {
namespace {

// Pointer handlers that write every event as "<element> <event>".
PointerHandlers& Recording(Element& element, std::vector<std::string>& log) {
    // Adds a further component on each call, even if the element already has handlers; the last
    // test relies on that.
    auto& handlers = element.AddComponent<PointerHandlers>();
    const std::string name = element.Name();
    // Makes one handler per event. The name is copied, so a handler does not need the element to
    // write its line, but the log is held by reference and must outlive the handlers.
    auto record = [&log, name](const char* what) {
        return [&log, name, what](const PointerEvent&) { log.push_back(name + " " + what); };
    };
    handlers.SetOnEnter(record("enter"));
    handlers.SetOnExit(record("exit"));
    handlers.SetOnTap(record("tap"));
    handlers.SetOnBeginDrag(record("begin-drag"));
    handlers.SetOnDrag(record("drag"));
    handlers.SetOnEndDrag(record("end-drag"));
    return handlers;
}

// The dispatcher is built on the stage and has to be declared after it.
struct PointerTest : ::testing::Test {
    Stage stage;
    PointerDispatcher pointer{stage};
    std::vector<std::string> log;

    // The position is the element's centre: at {0, 0} with a size of 100 it covers -50 to 50 both
    // ways. The tests choose their points by this.
    Element& Add(Element& parent, const std::string& name, Vector2 position) {
        Element& element = parent.AddChild(name);
        element.SetPosition(position);
        element.SetSize({100.0f, 100.0f});
        return element;
    }
};

TEST_F(PointerTest, PressAndLiftOnOneElementEntersTapsAndExits) {
    Recording(Add(stage.SceneRoot(), "Card", {0.0f, 0.0f}), log);
    pointer.PointerDown({10.0f, 10.0f}, 0.0);
    pointer.PointerMove({15.0f, 12.0f}, 0.1);  // within the drag threshold
    pointer.PointerUp({15.0f, 12.0f}, 0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"Card enter", "Card tap", "Card exit"}));
}

TEST_F(PointerTest, SlidingOffExitsSlidingOntoAnotherEntersAndNeitherIsTapped) {
    // Without a begin-drag handler A still receives drag and end-drag, so the expected log has no
    // begin-drag line.
    Recording(Add(stage.SceneRoot(), "A", {0.0f, 0.0f}), log).SetOnBeginDrag(nullptr);
    Recording(Add(stage.SceneRoot(), "B", {300.0f, 0.0f}), log);
    pointer.PointerDown({0.0f, 0.0f}, 0.0);
    pointer.PointerMove({150.0f, 0.0f}, 0.1);  // between the two
    pointer.PointerMove({300.0f, 0.0f}, 0.2);  // onto B
    pointer.PointerUp({300.0f, 0.0f}, 0.3);
    // The pressed element keeps the drag after the pointer has left it, even over B, which gets
    // only enter and exit. Within one move the enter or exit comes before the drag, and on lifting
    // the drag ends before the exit.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A exit", "A drag", "B enter", "A drag", "A end-drag",
                                             "B exit"}));
}

TEST_F(PointerTest, MovingBeyondTheThresholdDragsThePressedElementInsteadOfTapping) {
    Recording(Add(stage.SceneRoot(), "Card", {0.0f, 0.0f}), log);
    pointer.PointerDown({0.0f, 0.0f}, 0.0);
    // One unit past the threshold: this single move brings both begin-drag and the first drag,
    // which is why drag appears twice for two moves.
    pointer.PointerMove({PointerDispatcher::DRAG_THRESHOLD + 1.0f, 0.0f}, 0.1);
    pointer.PointerMove({30.0f, 0.0f}, 0.2);
    pointer.PointerUp({30.0f, 0.0f}, 0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"Card enter", "Card begin-drag", "Card drag", "Card drag",
                                             "Card end-drag", "Card exit"}));
}

TEST_F(PointerTest, ButtonsAreShadedWhilePressedAndTappedAfterMovingBecauseTheyDoNotDrag) {
    int clicks = 0;
    Element& play = Add(stage.SceneRoot(), "Play", {0.0f, 0.0f});
    Button& button = play.AddComponent<Button>();
    button.AddListener([&clicks] { ++clicks; });
    auto& hover = play.AddComponent<PointerHandlers>();  // enter and exit only: no drag
    hover.SetOnEnter([this](const PointerEvent&) { log.push_back("enter"); });
    hover.SetOnExit([this](const PointerEvent&) { log.push_back("exit"); });
    // Press and lift are 60 apart but both within Play. With nothing on it that drags, the
    // movement does not cost the click.
    pointer.PointerDown({-30.0f, 0.0f}, 0.0);
    EXPECT_FLOAT_EQ(play.Tint().r, Button::PRESSED_SHADE);
    pointer.PointerMove({30.0f, 0.0f}, 0.1);
    pointer.PointerUp({30.0f, 0.0f}, 0.2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(play.Tint(), Color{});
    pointer.PointerDown({0.0f, 0.0f}, 0.3);
    // Play ends at 50, so lifting at 200 is outside it and the count stays at 1.
    pointer.PointerUp({200.0f, 0.0f}, 0.4);  // lifted elsewhere
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TheTopmostTargetGetsThePointer) {
    Element& back = Add(stage.SceneRoot(), "Back", {0.0f, 0.0f});
    Recording(back, log);
    Element& front = Add(stage.SceneRoot(), "Front", {0.0f, 0.0f});
    Recording(front, log);
    Element& child = Add(back, "Child", {0.0f, 0.0f});
    Recording(child, log);
    Add(front, "Decoration", {0.0f, 0.0f});  // no pointer component: transparent
    // Of two siblings in the same place the later one is on top, and Decoration above it does not
    // count.
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), &front);
    back.SetAsLastSibling();
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), &child);  // a child lies above its parent
    Element& overlay = Add(stage.PersistentRoot(), "Overlay", {0.0f, 0.0f});
    Recording(overlay, log);
    // Whatever is under the persistent root lies above the whole scene, whatever the order among
    // the scene's elements.
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), &overlay);
    overlay.SetActive(false);
    child.SetActive(false);
    // Inactive elements are passed over. Back is still the last sibling, so it is found before
    // Front.
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), &back);
}

// The search passes over parts of the tree without any pointer component:
// what it knows of each part follows every way the tree changes.
TEST_F(PointerTest, ATargetIsFoundWhereverItMovesInTheTreeAndNotOnceItIsGone) {
    Element& left = Add(stage.SceneRoot(), "Left", {0.0f, 0.0f});
    Element& right = Add(stage.SceneRoot(), "Right", {0.0f, 0.0f});
    auto built = std::make_unique<Element>("Built");  // put together off the stage
    Element& card = built->AddChild("Card");
    card.SetSize({100.0f, 100.0f});
    Recording(card, log);
    // Card already has its handlers when the subtree joins the stage, so Left must learn of them
    // from the attachment, not from a component being added.
    left.AddChild(std::move(built));
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), &card);
    ASSERT_TRUE(card.SetParent(right));
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), &card);
    // Detaching hands ownership to the test: the element lives on but is off the stage, so nothing
    // is hit until it is attached again.
    std::unique_ptr<Element> taken = right.DetachChild(card);
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), nullptr);
    Element& back = left.AddChild(std::move(taken));
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), &back);
    // This destroys the card, and the references card and back must not be used from here on.
    left.DestroyChildren();
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), nullptr);
    Element& late = Add(left, "Late", {0.0f, 0.0f});  // its component comes once it is in the tree
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), nullptr);
    late.AddComponent<Button>();
    EXPECT_EQ(pointer.HitTest({0.0f, 0.0f}), &late);
}

TEST_F(PointerTest, SwitchedOffHandlersGetNothingAndLetThePointerThrough) {
    Recording(Add(stage.SceneRoot(), "Table", {0.0f, 0.0f}), log);
    // RobotCard lies over Table as the later sibling. Switched off, it must not only stay silent
    // but let the press fall through to Table.
    Recording(Add(stage.SceneRoot(), "RobotCard", {0.0f, 0.0f}), log).SetEnabled(false);
    pointer.PointerDown({0.0f, 0.0f}, 0.0);
    pointer.PointerUp({0.0f, 0.0f}, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"Table enter", "Table tap", "Table exit"}));
}

TEST_F(PointerTest, AnInputBlockerSwallowsWhatIsBeneathItWhileBlockingAndShown) {
    int clicks = 0;
    Add(stage.SceneRoot(), "Play", {0.0f, 0.0f}).AddComponent<Button>().AddListener([&clicks] { ++clicks; });
    Element& cover = Add(stage.PersistentRoot(), "Cover", {0.0f, 0.0f});
    cover.SetSize({1920.0f, 1080.0f});
    auto& blocker = cover.AddComponent<InputBlocker>();
    auto tap = [&] {
        pointer.PointerDown({0.0f, 0.0f}, 0.0);
        pointer.PointerUp({0.0f, 0.0f}, 0.0);
    };
    tap();
    EXPECT_EQ(clicks, 0);
    // The cover is still shown and on top; only its blocking is off, and the tap reaches the
    // button.
    blocker.SetBlocking(false);
    tap();
    EXPECT_EQ(clicks, 1);
    // Blocking is on again but the cover is hidden, so each condition is tried alone: both must
    // hold to stop a tap.
    blocker.SetBlocking(true);
    cover.SetActive(false);
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, AnElementDestroyedByItsOwnTapEndsThePressSafely) {
    Element& card = Add(stage.SceneRoot(), "Card", {0.0f, 0.0f});
    // The tap handler destroys the very element that is being served, while the dispatcher is
    // still working through the lift.
    card.AddComponent<PointerHandlers>().SetOnTap([&card](const PointerEvent&) { card.Destroy(); });
    Recording(card, log);  // a second component after the one that destroys
    pointer.PointerDown({0.0f, 0.0f}, 0.0);
    pointer.PointerUp({0.0f, 0.0f}, 0.1);
    EXPECT_EQ(stage.SceneRoot().ChildCount(), 0u);
    // The destroying component was added first, so the recording one gets neither the tap nor the
    // exit. The card is already gone from the scene when PointerUp returns.
    EXPECT_EQ(log, (std::vector<std::string>{"Card enter"}));
}

}  // namespace
}  // namespace platform
