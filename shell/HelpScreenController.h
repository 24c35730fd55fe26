#pragma once

#include "shell/ShownDialog.h"

namespace Game::Dialog {

// The rules in plain words; the content is the dialog's layout.
class HelpScreenController : public ShownDialog {
public:
    HelpScreenController(platform::Element& owner, GameServices& services)
        : ShownDialog(owner, EnumDialogs::HelpDialog, services) {}

    void OnCloseButtonClicked();

protected:
    void SetButtonClickEvent() override;
};

}  // namespace Game::Dialog
