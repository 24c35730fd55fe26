#pragma once

#include <array>
#include <optional>
#include <string>

#include "settings/GameStatisticsManager.h"
#include "shell/ShownDialog.h"

namespace Game::Dialog {

// The player's statistics: games played and won, the success ratio and the
// level, with a reset that needs no confirmation. A second page shows the
// record beyond them (GameStatisticsManager) and the win rates by robot level.
class StatisticsScreenController : public ShownDialog {
public:
    StatisticsScreenController(platform::Element& owner, GameServices& services)
        : ShownDialog(owner, EnumDialogs::StatisticsDialog, services) {}

    using Tally = GameStatisticsDataModel::Tally;
    static constexpr int PAGES = 2;

    void SetData(int gamePlayed, int gameWon, float level);
    // The second page: the record, and the games played and won against each
    // level of robots (Easy, Normal, Hard).
    void SetRecordData(const GameStatisticsDataModel& record, const std::array<Tally, 3>& byLevel);
    // Shows page 0 (the counters) or 1 (the record); every opening starts at 0.
    void ShowPage(int page);
    int Page() const { return mPage; }
    void OnCloseButtonClicked();
    void OnResetStatisticsClicked();

    // At least two digits: 7 → "07", 123 → "123".
    static std::string CountText(int count);
    // "0.0%" with no games, else won/played in percent with two decimals ("33.33%").
    static std::string RatioText(int gamePlayed, int gameWon);
    static std::string LevelText(float level);
    // A total, or "–" when no game has one yet.
    static std::string TotalText(std::optional<std::int32_t> total);
    // One decimal ("41.5"), or "–".
    static std::string AverageText(std::optional<float> average);
    // "2 (best 5)".
    static std::string StreakText(int current, int best);
    // Won of played in whole percent ("33%"), or "–" before the first game.
    static std::string WinRateText(const Tally& tally);
    // The games played and won against each level, from the counts kept by level.
    static std::array<Tally, 3> ReadLevelTallies();

protected:
    void SetButtonClickEvent() override;

private:
    int mPage = 0;
};

}  // namespace Game::Dialog
