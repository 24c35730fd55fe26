#include "presentation/screens/DialogController.h"

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/SceneScan.h"

namespace Game::Dialog {

DialogController::DialogController(platform::Application& app) : mApp(app) {
    if (IsRemoved()) {
        MyLogger::LogWarning(this, "DialogController exists already; this one stays inert");
    }
}

Game::Screen::IScreen* DialogController::FindDialogToLoad(Game::Screen::EnumDialogs dialogID) {
    if (dialogsInCurrentScene.empty()) {
        SceneScan::Collect(mApp.SceneRoot(), dialogsInCurrentScene, dialogElements);
    }
    for (std::size_t i = 0; i < dialogsInCurrentScene.size(); ++i) {
        if (dialogElements[i].IsAlive() && dialogsInCurrentScene[i]->dialogId == dialogID) {
            return dialogsInCurrentScene[i];
        }
    }
    return nullptr;
}

void DialogController::ClearList() {
    dialogsInCurrentScene.clear();
    dialogElements.clear();
}

}  // namespace Game::Dialog
