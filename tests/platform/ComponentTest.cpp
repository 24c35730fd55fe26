/*
 * Drives toggles, buttons and text inputs and checks both their state and the notifications they
 * raise. The fixtures build a small element tree on a Stage, and a PointerDispatcher on that stage
 * turns pointer positions into taps, so those tests go through hit testing rather than calling the
 * widget. Listeners append to vectors in the fixture, which lets a test compare the order of
 * notifications as well as their number. Focus is held by the stage, so the text input tests ask
 * it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/elements/Stage.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"

namespace platform {
namespace {

// The members are initialised in the order they are declared: the dispatcher and the group's
// element need the stage, and the group needs its element.
struct ToggleGroupTest : ::testing::Test {
    Stage stage;
    PointerDispatcher pointer{stage};
    Element& groupElement = stage.SceneRoot().AddChild("Speed");
    ToggleGroup& group = groupElement.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;

    void SetUp() override {
        for (const char* name : {"Slow", "Medium", "Fast"}) {
            Element& element = groupElement.AddChild(name);
            // The size of the list so far spaces the toggles out at x = 0, 200 and 400, so that a
            // tap at one's position does not land on its neighbour.
            element.SetPosition({static_cast<float>(toggles.size()) * 200.0f, 0.0f});
            Toggle& toggle = element.AddComponent<Toggle>();
            toggle.SetGroup(&group);
            // The name is captured as a pointer, which stays valid after the loop because it
            // points to a string literal.
            toggle.AddValueChangedListener(
                [this, name](bool on) { changes.push_back(std::string(name) + (on ? " on" : " off")); });
            toggles.push_back(&toggle);
        }
    }
    void Tap(int index) {
        const Vector2 at = toggles[static_cast<std::size_t>(index)]->Owner().WorldPosition();
        pointer.PointerDown(at, 0.0);
        pointer.PointerUp(at, 0.0);
    }
};

TEST_F(ToggleGroupTest, TurningOneOnTurnsTheOthersOffAndTheChosenOneStaysOnWhenTappedAgain) {
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    Tap(2);
    // The toggle that loses its place reports before the one that takes it, and Slow, which was
    // already off, reports nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"Medium off", "Fast on"}));
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
    changes.clear();
    Tap(2);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(toggles[2]->IsOn());
}

TEST_F(ToggleGroupTest, SettingWithoutNotifyStaysExclusiveButRaisesNothing) {
    toggles[0]->SetIsOn(true);
    changes.clear();
    // The silence covers the whole group: Slow goes off as a result of this call, yet its listener
    // is not told either.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(group.ActiveToggle(), toggles[1]);
}

TEST_F(ToggleGroupTest, WithSwitchOffAllowedTheChosenOneCanBeTurnedOffAndLeavingTheGroupFreesIt) {
    group.SetAllowSwitchOff(true);
    Tap(0);
    Tap(0);
    EXPECT_EQ(changes, (std::vector<std::string>{"Slow on", "Slow off"}));
    EXPECT_EQ(group.ActiveToggle(), nullptr);

    // Outside the group Slow is no longer switched off when Medium comes on, so both can be on
    // together.
    toggles[0]->SetGroup(nullptr);
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->IsOn());
}

TEST(ToggleTest, ShowsItsOnAndOffGraphicsAndANonInteractableToggleIgnoresTaps) {
    Stage stage;
    PointerDispatcher pointer(stage);
    Element& element = stage.SceneRoot().AddChild("Sounds");
    Element& on = element.AddChild("On");
    Element& off = element.AddChild("Off");
    Toggle& toggle = element.AddComponent<Toggle>();
    toggle.SetOnGraphic(&on);
    toggle.SetOffGraphic(&off);
    // No value has been set yet: handing over the graphics is enough to show the one for the
    // initial off state.
    EXPECT_FALSE(on.IsActiveSelf());
    EXPECT_TRUE(off.IsActiveSelf());
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(on.IsActiveSelf());
    EXPECT_FALSE(off.IsActiveSelf());

    toggle.SetInteractable(false);
    // This toggle has no group to keep it on, so a tap that got through would turn it off.
    pointer.PointerDown({0.0f, 0.0f}, 0.0);
    pointer.PointerUp({0.0f, 0.0f}, 0.0);
    EXPECT_TRUE(toggle.IsOn());
}

TEST(ButtonTest, ClickRaisesListenersInOrderAndRebindingDuringAClickIsSafe) {
    Element element("Button");
    Button& button = element.AddComponent<Button>();
    std::vector<int> calls;
    // A click runs the listeners present when it began: the first click still calls 2 after the
    // removal, and 3 waits for the second click. The running listener uses its captures after
    // removing itself, so Click has to keep it alive until it returns.
    button.AddListener([&] {
        calls.push_back(1);
        button.RemoveAllListeners();
        button.AddListener([&] { calls.push_back(3); });
    });
    button.AddListener([&] { calls.push_back(2); });
    button.Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    button.Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    button.SetInteractable(false);
    button.Click();
    EXPECT_EQ(calls.size(), 3u);
}

struct TextInputTest : ::testing::Test {
    Stage stage;
    PointerDispatcher pointer{stage};
    Element& field = stage.SceneRoot().AddChild("NameField");
    Element& display = field.AddChild("Text");
    Element& placeholder = field.AddChild("Placeholder");
    TextInput& input = field.AddComponent<TextInput>();
    std::vector<std::string> changed;
    std::vector<std::string> submitted;

    void SetUp() override {
        field.SetSize({400.0f, 80.0f});
        input.SetTextElement(&display);
        input.SetPlaceholderElement(&placeholder);
        input.SetCharacterLimit(5);
        input.AddValueChangedListener([this](const std::string& t) { changed.push_back(t); });
        input.AddSubmitListener([this](const std::string& t) { submitted.push_back(t); });
    }
    // The Text is dereferenced unchecked, so the display element must have one by the time this is
    // called.
    std::string Shown() const { return display.GetComponent<Text>()->GetText(); }
};

TEST_F(TextInputTest, TheLimitCountsCharactersNotBytes) {
    input.Focus();
    input.InsertText("Zoë");
    // "Zoë" is three characters in four bytes, which leaves room for two of the limit's five. The
    // insertion is cut to "Ån" rather than refused, giving five characters in seven bytes.
    input.InsertText("Ångström");
    EXPECT_EQ(input.GetText(), "ZoëÅn");
    input.SetText("abcdefgh");
    EXPECT_EQ(input.GetText(), "abcde");
    EXPECT_EQ(changed, (std::vector<std::string>{"Zoë", "ZoëÅn", "abcde"}));
}

TEST_F(TextInputTest, EditingKeysWorkOnWholeCharactersAtTheCaret) {
    input.Focus();
    input.InsertText("Zoë");
    input.HandleEditKey(EditKey::Backspace);  // removes the two-byte ë
    EXPECT_EQ(input.GetText(), "Zo");
    // From "Zo" with the caret at 0, A gives "AZo" with the caret at 1, Right moves it to 2, and
    // Delete takes the o behind it. The shown text marks the caret with a bar, the stored text
    // does not.
    input.HandleEditKey(EditKey::Home);
    input.InsertText("A");
    input.HandleEditKey(EditKey::Right);
    input.HandleEditKey(EditKey::Delete);
    EXPECT_EQ(input.GetText(), "AZ");
    EXPECT_EQ(Shown(), "AZ|");
    input.HandleEditKey(EditKey::Left);
    input.HandleEditKey(EditKey::Backspace);
    EXPECT_EQ(input.GetText(), "Z");
    EXPECT_EQ(Shown(), "|Z");
}

TEST_F(TextInputTest, TapFocusesTappingElsewhereUnfocusesAndEnterSubmits) {
    EXPECT_TRUE(placeholder.IsActiveSelf());
    pointer.PointerDown({0.0f, 0.0f}, 0.0);
    pointer.PointerUp({0.0f, 0.0f}, 0.0);
    EXPECT_TRUE(input.IsFocused());
    input.InsertText("Mia");
    EXPECT_FALSE(placeholder.IsActiveSelf());
    // Pressing outside the 400 wide field is enough to drop the focus, without a release. The
    // caret bar goes with it, and nothing is submitted: the list below holds only the text sent by
    // Enter.
    pointer.PointerDown({600.0f, 0.0f}, 0.0);
    EXPECT_FALSE(input.IsFocused());
    EXPECT_EQ(Shown(), "Mia");

    input.Focus();
    input.HandleEditKey(EditKey::Enter);
    EXPECT_EQ(submitted, (std::vector<std::string>{"Mia"}));
    EXPECT_FALSE(input.IsFocused());
}

TEST_F(TextInputTest, TheFocusIsDroppedWhenTheFieldIsHiddenOrDestroyed) {
    input.Focus();
    field.SetActive(false);
    EXPECT_EQ(stage.FocusedInput(), nullptr);
    field.SetActive(true);
    input.Focus();
    field.Destroy();
    // After Destroy only the stage is asked, because the field and its input may no longer be
    // used.
    EXPECT_EQ(stage.FocusedInput(), nullptr);
}

}  // namespace
}  // namespace platform
