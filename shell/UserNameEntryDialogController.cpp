/*
 * Runs the name input and its OK button. Init fills the input and binds Enter and OK to the same
 * handler, which reads the text, closes the dialog and then passes the name to the caller's
 * function. The constructor sets just the length limit, so Init has to run before a name can be
 * submitted. The input is looked up by name at each use, and a missing one is tolerated.
 */
#include "shell/UserNameEntryDialogController.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "presentation/screens/ScreenController.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"

namespace Game::Dialog {

UserNameEntryDialogController::UserNameEntryDialogController(platform::Element& owner, GameServices& services)
    : ShownEntry(owner, EnumDialogs::UserNameEntryDialog), mServices(services) {
    if (platform::TextInput* input = etName()) {
        input->SetCharacterLimit(NAME_CHARACTER_LIMIT);
    }
}

platform::TextInput* UserNameEntryDialogController::etName() const {
    platform::Element* element = Owner().FindDescendant("etName");
    return element ? element->GetComponent<platform::TextInput>() : nullptr;
}

void UserNameEntryDialogController::OnHiding() {
    if (platform::TextInput* input = etName()) {
        input->Unfocus();
    }
}

void UserNameEntryDialogController::Init(const std::string& previousName,
                                         std::function<void(const std::string&)> OnSubmitClicked) {
    MyLogger::Log(this, "Init=>previousName[" + previousName + "]");
    platform::TextInput* input = etName();
    if (input != nullptr) {
        // The old listeners hold the function from an earlier Init; if they stayed, one Enter
        // would submit to both.
        input->RemoveAllListeners();
        input->SetTextWithoutNotify(previousName);
        input->Focus();  // the keyboard goes to the name at once
        // The text passed to the listener is ignored: OnButtonOk reads the input itself, so Enter
        // and the button take the same path.
        input->AddSubmitListener(
            [this, OnSubmitClicked](const std::string&) { OnButtonOk(OnSubmitClicked); });
    }
    platform::Element* ok = Owner().FindDescendant("ButtonOK");
    auto* button = ok ? ok->GetComponent<platform::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    MyLogger::Log(this, "Button is Not NULL");
    button->RemoveAllListeners();
    button->AddListener([this, OnSubmitClicked] { OnButtonOk(OnSubmitClicked); });
}

void UserNameEntryDialogController::OnButtonOk(
    const std::function<void(const std::string&)>& OnSubmitClicked) {
    MyLogger::Log(this, "OnButtonOk Clicked");
    mServices.Sounds().PlayButtonClickedSound();
    // Read before closing: closing ends the editing.
    platform::TextInput* input = etName();
    const std::string typed = input ? input->GetText() : std::string();
    // The parameter refers to the copy inside the listener that is running, and a new Init removes
    // the listeners; this local copy stays valid through that.
    const auto submit = OnSubmitClicked;  // the dialog may be re-initialised by what follows
    // Closing comes before the submit function, so a screen which that function opens is not the
    // one closed here.
    CloseDialog();
    // Empty text, which is also what a missing input yields, is replaced by the default name, so
    // the function does not receive an empty one.
    ActionExtension::Run(submit,
                         typed.empty() ? std::string(LocalDataPreferenceManager::default_UserName) : typed);
}

void UserNameEntryDialogController::CloseDialog() {
    // Only the dialog's own entry: never one that came up above it.
    if (mServices.Screens().Top() != this) {
        MyLogger::LogWarning(this, "CloseDialog=>the name dialog is not on top");
        return;
    }
    mServices.Screens().CloseScreen();
}

}  // namespace Game::Dialog
