/*
 * Decides whether the player must be asked for a name, opens the name dialog and handles what it
 * sends back. OpenPopup reads the stored name once and hands it to the dialog and to the submit
 * callback, so OnSubmit compares the new name with the one shown at opening. The stored
 * preferences are written before the caller's callback runs, so that callback can already read the
 * new name from them.
 */
#include "shell/EditNameDialogController.h"

#include <algorithm>
#include <cctype>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "presentation/GameServices.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/ScreenController.h"
#include "services/AnalyticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "shell/GameManager.h"
#include "shell/UserNameEntryDialogController.h"

namespace Game::Dialog {

namespace {

// An empty string counts as blank too, since all_of is true for an empty range. The cast matters
// because isspace is undefined for negative char values, which non-ASCII bytes can be.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

void OnSubmit(const std::string& userCurrentName, const std::string& newName,
              const std::function<void(const std::string&)>& OnNameChanged) {
    MyLogger::Log(nullptr, "On Submit =>new Name [" + newName + "]");
    LocalDataPreferenceManager::SetString(LocalDataPreferenceManager::KeyUserName, newName);
    LocalDataPreferenceManager::SetBool(LocalDataPreferenceManager::KeyNameEnterFirstTime, true);
    // The dialog closed its own entry already; what lies below it (a rate
    // prompt still waiting for its answer) stays open.
    const bool nameChanged = newName != userCurrentName;
    AnalyticsManager::LogEvent(
        "EDIT_NAME_DIALOG",
        {{"event", std::string("CLOSED")}, {"name_changed", std::string(nameChanged ? "true" : "false")}});
    // An unchanged name skips the server but still reaches the callback below.
    if (nameChanged) {
        if (GameManager* manager = GameManager::Instance()) {
            manager->UpdateUserNameOnServer(newName);
        }
    }
    ActionExtension::Run(OnNameChanged, newName);
}

}  // namespace

void EditNameDialogController::OpenPopup(GameServices& services, bool IsOpenNow,
                                         std::function<void(const std::string&)> OnNameChanged) {
    auto dialog = services.Dialogs().Find<UserNameEntryDialogController>();
    if (!dialog) {
        MyLogger::LogWarning(nullptr, "OpenEditNamePopup=> dialog is NULL");
        return;
    }
    const std::string userCurrentName = LocalDataPreferenceManager::GetString(
        LocalDataPreferenceManager::KeyUserName, LocalDataPreferenceManager::default_UserName);
    if (!IsOpenNow && !IsBlank(userCurrentName) &&
        userCurrentName != LocalDataPreferenceManager::default_UserName) {
        return;
    }
    AnalyticsManager::LogEvent("EDIT_NAME_DIALOG", {{"event", std::string("OPENED")}});
    services.Screens().OpenDialog(dialog.entry);
    // The lambda keeps its own copies, because the submit may come after OpenPopup has returned.
    dialog->Init(userCurrentName, [userCurrentName, OnNameChanged](const std::string& newName) {
        OnSubmit(userCurrentName, newName, OnNameChanged);
    });
}

}  // namespace Game::Dialog
