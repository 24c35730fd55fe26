/*
 * Looks up the current scene's dialogs through a cached catalog and fills and opens the shared
 * alert. The alert is found by type, set up part by part, then handed to the screen controller,
 * which does the opening.
 */
#include "presentation/screens/DialogController.h"

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "presentation/SimpleAlertDialogController.h"
#include "presentation/screens/ScreenController.h"

namespace Game::Dialog {

DialogController::DialogController(platform::Application& app) : mDialogs(app.SceneRoot()) {
    // A second instance only logs a warning here; it neither throws nor replaces the first.
    if (IsRemoved()) {
        MyLogger::LogWarning(this, "DialogController exists already; this one stays inert");
    }
}

Game::Screen::IScreen* DialogController::FindDialogToLoad(Game::Screen::EnumDialogs dialogID) {
    return mDialogs.FindIf([dialogID](const BaseDialog& dialog) { return dialog.dialogId == dialogID; });
}

// Needed when the scene's dialogs change, since lookups are otherwise answered from the earlier
// scan.
void DialogController::ClearList() {
    mDialogs.Clear();
}

void DialogController::OpenAlertPopup(const std::string& title, const std::string& description,
                                      const std::string& LeftButtonText, const std::string& CenterButtonText,
                                      const std::string& RightButtonText, std::function<void()> OnCloseButton,
                                      std::function<void()> OnLeftButton,
                                      std::function<void()> OnCenterButton,
                                      std::function<void()> OnRightButton,
                                      const std::optional<platform::Sprite>& imgCloseButton,
                                      const std::optional<platform::Sprite>& imgLeftButton,
                                      const std::optional<platform::Sprite>& imgCenterButton,
                                      const std::optional<platform::Sprite>& imgRightButton) {
    auto alert = Find<SimpleAlertDialogController>();
    auto* screens = Game::Screen::ScreenController::Instance();
    // Both are checked before the alert is touched, so a failed call leaves it unchanged and runs
    // none of the callbacks.
    if (!alert || screens == nullptr) {
        MyLogger::LogWarning(this, "OpenAlertPopup=>no alert dialog in this scene");
        return;
    }
    // Init comes before the setters so that it cannot undo what they fill in.
    alert->Init();
    alert->SetTitle(title);
    alert->SetDescription(description);
    alert->SetCloseButton(imgCloseButton, std::move(OnCloseButton));
    alert->SetLeftButton(LeftButtonText, imgLeftButton, std::move(OnLeftButton));
    alert->SetNeutralButton(CenterButtonText, imgCenterButton, std::move(OnCenterButton));
    alert->SetRightButton(RightButtonText, imgRightButton, std::move(OnRightButton));
    // Opened last, with its content complete, and by its stack entry so that the screen stack
    // knows of it.
    screens->OpenDialog(alert.entry);
}

}  // namespace Game::Dialog
