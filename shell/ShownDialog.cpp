/*
 * Gives dialogs the button click sound and the closing of the current screen, both through the
 * shared services.
 */
#include "shell/ShownDialog.h"

#include "presentation/GameServices.h"
#include "presentation/screens/ScreenController.h"
#include "settings/MySoundManager.h"

namespace Game::Dialog {

void ShownDialog::PlayClick() const {
    mServices.Sounds().PlayButtonClickedSound();
}

void ShownDialog::CloseScreen() const {
    mServices.Screens().CloseScreen();
}

}  // namespace Game::Dialog
