#pragma once

#include "presentation/screens/BaseDialog.h"

namespace Game {
class GameServices;
}

namespace Game::Dialog {

// A dialog of the home scene that shows its element on Open and OnResume,
// binds its buttons each time (replacing earlier handlers), and hides on Close.
class ShownDialog : public BaseDialog {
public:
    ShownDialog(platform::Element& owner, EnumDialogs id, GameServices& services)
        : BaseDialog(owner, id), mServices(services) {}

    void Open(ActionListener listener) override;
    void OnResume(ActionListener listener) override;
    void Close(ActionListener listener) override;

protected:
    virtual void SetButtonClickEvent() = 0;
    void PlayClick() const;
    // Closes the top of the stack (this dialog) and brings back the one below.
    void CloseScreen() const;

    GameServices& mServices;

private:
    void Show(ActionListener listener);
};

}  // namespace Game::Dialog
