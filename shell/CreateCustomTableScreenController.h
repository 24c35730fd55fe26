#pragma once

#include "rules/RobotLevel.h"
#include "shell/ShownDialog.h"

namespace Game::Dialog {

// The custom table: three, four or five rounds (five offered first at every
// opening) against robots of a level (the one last chosen offered first),
// then the table with that game length and level.
class CreateCustomTableScreenController : public ShownDialog {
public:
    CreateCustomTableScreenController(platform::Element& owner, GameServices& services)
        : ShownDialog(owner, EnumDialogs::CreatCustomTableDialog, services) {}

    void OnRoundNumberChanged(int roundCount);
    void OnRobotLevelChanged(Playing::RobotLevel level);
    void OnCloseButtonClicked();
    void OnCreateNowButtonClicked();

    int TotalRounds() const { return totalRounds; }
    Playing::RobotLevel RobotLevel() const { return robotLevel; }

protected:
    void SetButtonClickEvent() override;

private:
    void BindRoundChoices();
    void BindLevelChoices();

    int totalRounds = 5;
    Playing::RobotLevel robotLevel = Playing::RobotLevel::NORMAL;
};

}  // namespace Game::Dialog
