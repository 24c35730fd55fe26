#pragma once

#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/ShownEntry.h"

namespace Game {
class GameServices;
}

namespace Game::Dialog {

// A dialog of the home scene: it binds its buttons each time it shows
// (replacing earlier handlers), then shows; it hides on Close.
class ShownDialog : public Screen::ShownEntry<BaseDialog> {
public:
    ShownDialog(platform::Element& owner, EnumDialogs id, GameServices& services)
        : ShownEntry(owner, id), mServices(services) {}

protected:
    virtual void SetButtonClickEvent() = 0;
    void OnShowing() override { SetButtonClickEvent(); }
    void PlayClick() const;
    // Closes the top of the stack (this dialog) and brings back the one below.
    void CloseScreen() const;

    GameServices& mServices;
};

}  // namespace Game::Dialog
