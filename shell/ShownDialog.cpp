#include "shell/ShownDialog.h"

#include "platform/Element.h"
#include "presentation/GameServices.h"
#include "presentation/screens/ScreenController.h"
#include "settings/MySoundManager.h"

namespace Game::Dialog {

void ShownDialog::Open(ActionListener listener) {
    BaseDialog::Open({});
    Show(std::move(listener));
}

void ShownDialog::OnResume(ActionListener listener) {
    BaseDialog::OnResume({});
    Show(std::move(listener));
}

void ShownDialog::Show(ActionListener listener) {
    SetButtonClickEvent();
    Owner().SetActive(true);
    if (listener) {
        listener();
    }
}

void ShownDialog::Close(ActionListener listener) {
    BaseDialog::Close({});
    Owner().SetActive(false);
    if (listener) {
        listener();
    }
}

void ShownDialog::PlayClick() const {
    mServices.Sounds().PlayButtonClickedSound();
}

void ShownDialog::CloseScreen() const {
    mServices.Screens().CloseScreen();
}

}  // namespace Game::Dialog
