#include "shell/HelpScreenController.h"

#include "common/core/MyLogger.h"
#include "shell/ShellWidgets.h"

namespace Game::Dialog {

void HelpScreenController::SetButtonClickEvent() {
    ShellWidgets::BindClick(Owner(), "ButtonClose", [this] { OnCloseButtonClicked(); });
}

void HelpScreenController::OnCloseButtonClicked() {
    MyLogger::Log(this, "OnCloseButtonClicked");
    PlayClick();
    CloseScreen();
}

}  // namespace Game::Dialog
