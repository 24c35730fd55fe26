#pragma once

#include <functional>
#include <string>

#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/ShownEntry.h"

namespace platform {
class TextInput;
}  // namespace platform

namespace Game {
class GameServices;
}

namespace Game::Dialog {

// The name dialog: a one-line input holding the current name and an OK
// button (Enter in the input is OK too). The back key cannot dismiss it.
class UserNameEntryDialogController : public Screen::ShownEntry<BaseDialog> {
public:
    // Names longer than this are cut as they are typed or pasted (in characters).
    static constexpr std::size_t NAME_CHARACTER_LIMIT = 20;

    UserNameEntryDialogController(platform::Element& owner, GameServices& services);

    bool IsCancelable() const override { return false; }

    // Shows previousName and binds OK to submit the typed text ("Guest" when empty).
    void Init(const std::string& previousName, std::function<void(const std::string&)> OnSubmitClicked);
    void CloseDialog();

    platform::TextInput* etName() const;

protected:
    // The name's text input lets the keyboard go before the dialog hides.
    void OnHiding() override;

private:
    void OnButtonOk(const std::function<void(const std::string&)>& OnSubmitClicked);

    GameServices& mServices;
};

}  // namespace Game::Dialog
