/*
 * Fills a reusable alert through chained setters and turns a button tap into a close followed by
 * the caller's action. Init blanks and hides the parts, and the setters then reveal just those
 * given usable content. Init therefore has to run before a refill, because a part whose setter is
 * skipped stays as it was. Elements are looked up by name on each call, and a part missing from
 * the layout is passed over. Taps arrive through each button's ActionOnClick, which holds the
 * closure built by Handler.
 */
#include "presentation/SimpleAlertDialogController.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "presentation/SimpleButtonController.h"
#include "presentation/screens/ScreenController.h"
#include "settings/MySoundManager.h"

namespace Game::Dialog {

namespace {

constexpr const char* BUTTONS[] = {"ButtonClose", "ButtonLeft", "ButtonNeutral", "ButtonRight"};

}  // namespace

SimpleAlertDialogController::SimpleAlertDialogController(platform::Element& owner, GameServices& services)
    : ShownEntry(owner, EnumDialogs::SimpleAlertDialog), mServices(services) {
    // ButtonNamed finds a button by its SimpleButtonController, so one is added wherever the
    // layout has none. An existing controller is kept: a second one would replace the click
    // listener the first had registered.
    for (const char* name : BUTTONS) {
        platform::Element* element = owner.FindDescendant(name);
        if (element != nullptr && element->GetComponent<SimpleButtonController>() == nullptr) {
            element->AddComponent<SimpleButtonController>();
        }
    }
}

SimpleButtonController* SimpleAlertDialogController::ButtonNamed(const char* name) const {
    platform::Element* element = Owner().FindDescendant(name);
    return element ? element->GetComponent<SimpleButtonController>() : nullptr;
}

platform::Text* SimpleAlertDialogController::TextNamed(const char* name) const {
    platform::Element* element = Owner().FindDescendant(name);
    return element ? element->GetComponent<platform::Text>() : nullptr;
}

// Dropping the actions as well as hiding the buttons releases whatever the previous caller's
// closures had captured.
void SimpleAlertDialogController::Init() {
    for (const char* name : BUTTONS) {
        if (SimpleButtonController* button = ButtonNamed(name)) {
            button->ActionOnClick = nullptr;
            button->Show(false);
        }
    }
    for (const char* name : {"TextTitle", "TextDescription"}) {
        if (platform::Text* text = TextNamed(name)) {
            text->SetText("");
            text->Owner().SetActive(false);
        }
    }
}

// An empty value is ignored and does not clear: SetTitle("A") followed by SetTitle("") still shows
// "A". Init is what blanks a text.
void SimpleAlertDialogController::SetText(const char* name, const std::string& value) {
    platform::Text* text = TextNamed(name);
    if (text == nullptr || value.empty()) {
        return;
    }
    text->Owner().SetActive(true);
    text->SetText(value);
}

SimpleAlertDialogController& SimpleAlertDialogController::SetTitle(const std::string& value) {
    SetText("TextTitle", value);
    return *this;
}

SimpleAlertDialogController& SimpleAlertDialogController::SetDescription(const std::string& value) {
    SetText("TextDescription", value);
    return *this;
}

std::function<void()> SimpleAlertDialogController::Handler(const char* logLine,
                                                           std::function<void()> ActionClick) {
    // The closure keeps the dialog and logLine as plain pointers, so both have to outlive the
    // button's action. The callers here pass string literals for logLine, which last for the whole
    // run.
    return [this, logLine, ActionClick = std::move(ActionClick)] {
        MyLogger::Log(this, logLine);
        const auto action = ActionClick;  // closing may refill the alert
        // Closing comes first because CloseScreen is not told which screen to close: an action
        // that opens another screen must not run before this one is gone.
        CloseDialog();
        ActionExtension::Run(action);
    };
}

SimpleAlertDialogController& SimpleAlertDialogController::SetCloseButton(const Background& background,
                                                                         std::function<void()> ActionClick) {
    SimpleButtonController* button = ButtonNamed("ButtonClose");
    // This button carries no label, so the action alone decides whether it shows.
    if (button == nullptr || !ActionClick) {
        return *this;
    }
    // With no background given, the button keeps the image it last had, even one from an earlier
    // use of the alert, since Init resets texts and actions but not images.
    button->SetText("").SetBackground(background);
    button->ActionOnClick = Handler("OnCloseButtonClicked", std::move(ActionClick));
    button->Show(true);
    return *this;
}

void SimpleAlertDialogController::SetTextButton(const char* name, const char* logLine,
                                                const std::string& text, const Background& background,
                                                std::function<void()> ActionClick) {
    SimpleButtonController* button = ButtonNamed(name);
    // The action is tested before it is moved into Handler. If label or action is missing, the
    // button is left untouched, which after Init means hidden.
    if (button == nullptr || text.empty() || !ActionClick) {
        return;
    }
    button->SetText(text).SetBackground(background);
    button->ActionOnClick = Handler(logLine, std::move(ActionClick));
    // Showing comes last, so the button appears with its label, image and action already in place.
    button->Show(true);
}

SimpleAlertDialogController& SimpleAlertDialogController::SetLeftButton(const std::string& text,
                                                                        const Background& background,
                                                                        std::function<void()> ActionClick) {
    SetTextButton("ButtonLeft", "OnLeftButtonClicked", text, background, std::move(ActionClick));
    return *this;
}

SimpleAlertDialogController& SimpleAlertDialogController::SetNeutralButton(
    const std::string& text, const Background& background, std::function<void()> ActionClick) {
    SetTextButton("ButtonNeutral", "OnNeutralButtonClicked", text, background, std::move(ActionClick));
    return *this;
}

SimpleAlertDialogController& SimpleAlertDialogController::SetRightButton(const std::string& text,
                                                                         const Background& background,
                                                                         std::function<void()> ActionClick) {
    SetTextButton("ButtonRight", "OnRightButtonClicked", text, background, std::move(ActionClick));
    return *this;
}

void SimpleAlertDialogController::CloseDialog() {
    mServices.Sounds().PlayButtonClickedSound();
    mServices.Screens().CloseScreen();
}

}  // namespace Game::Dialog
