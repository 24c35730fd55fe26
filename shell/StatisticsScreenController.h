#pragma once

#include <string>

#include "shell/ShownDialog.h"

namespace Game::Dialog {

// The player's statistics: games played and won, the success ratio and the
// level, with a reset that needs no confirmation.
class StatisticsScreenController : public ShownDialog {
public:
    StatisticsScreenController(platform::Element& owner, GameServices& services)
        : ShownDialog(owner, EnumDialogs::StatisticsDialog, services) {}

    void SetData(int gamePlayed, int gameWon, float level);
    void OnCloseButtonClicked();
    void OnResetStatisticsClicked();

    // At least two digits: 7 → "07", 123 → "123".
    static std::string CountText(int count);
    // "0.0%" with no games, else won/played in percent with two decimals ("33.33%").
    static std::string RatioText(int gamePlayed, int gameWon);
    static std::string LevelText(float level);

protected:
    void SetButtonClickEvent() override;
};

}  // namespace Game::Dialog
