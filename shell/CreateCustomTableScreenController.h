#pragma once

#include "shell/ShownDialog.h"

namespace Game::Dialog {

// The custom table: three, four or five rounds (five offered first at every
// opening), then the table with that game length.
class CreateCustomTableScreenController : public ShownDialog {
public:
    CreateCustomTableScreenController(platform::Element& owner, GameServices& services)
        : ShownDialog(owner, EnumDialogs::CreatCustomTableDialog, services) {}

    void OnRoundNumberChanged(int roundCount);
    void OnCloseButtonClicked();
    void OnCreateNowButtonClicked();

    int TotalRounds() const { return totalRounds; }

protected:
    void SetButtonClickEvent() override;

private:
    int totalRounds = 5;
};

}  // namespace Game::Dialog
