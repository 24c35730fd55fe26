#include "presentation/screens/DialogController.h"

#include "common/core/MyLogger.h"
#include "platform/Application.h"

namespace Game::Dialog {

DialogController::DialogController(platform::Application& app) : mDialogs(app.SceneRoot()) {
    if (IsRemoved()) {
        MyLogger::LogWarning(this, "DialogController exists already; this one stays inert");
    }
}

Game::Screen::IScreen* DialogController::FindDialogToLoad(Game::Screen::EnumDialogs dialogID) {
    return mDialogs.FindIf([dialogID](const BaseDialog& dialog) { return dialog.dialogId == dialogID; });
}

void DialogController::ClearList() {
    mDialogs.Clear();
}

}  // namespace Game::Dialog
