#pragma once

#include <functional>
#include <string>

#include "presentation/screens/BaseDialog.h"

namespace platform {
class TextInput;
}  // namespace platform

namespace Game {
class GameServices;
}

namespace Game::Dialog {

// The name dialog: a one-line input holding the current name and an OK
// button (Enter in the input is OK too). The back key cannot dismiss it.
class UserNameEntryDialogController : public BaseDialog {
public:
    // Names longer than this are cut as they are typed or pasted (in characters).
    static constexpr std::size_t NAME_CHARACTER_LIMIT = 20;

    UserNameEntryDialogController(platform::Element& owner, GameServices& services);

    bool IsCancelable() const override { return false; }
    void Open(ActionListener listener) override;
    void OnResume(ActionListener listener) override;
    void Close(ActionListener listener) override;

    // Shows previousName and binds OK to submit the typed text ("Guest" when empty).
    void Init(const std::string& previousName, std::function<void(const std::string&)> OnSubmitClicked);
    void CloseDialog();

    platform::TextInput* etName() const;

private:
    void OnButtonOk(const std::function<void(const std::string&)>& OnSubmitClicked);

    GameServices& mServices;
};

}  // namespace Game::Dialog
