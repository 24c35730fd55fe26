/*
 * Turns the player's counters and record into the texts of a two-page dialog, and clears the
 * stored values on request. Figures are pushed in through SetData and SetRecordData; showing the
 * dialog binds its buttons and goes back to the first page. The LEVELS array fixes which position
 * of a tally array belongs to which robot level, for reading as well as for display. A reset
 * writes the preferences and closes the dialog without rewriting the texts, so SetData and
 * SetRecordData have to run again before the next showing.
 */
#include "shell/StatisticsScreenController.h"

#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "presentation/GameServices.h"
#include "rules/RobotLevel.h"
#include "services/AnalyticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "shell/ShellWidgets.h"

namespace Game::Dialog {

using Prefs = LocalDataPreferenceManager;

std::string StatisticsScreenController::CountText(int count) {
    // The widths are minimums, so no digit is cut: 5 gives "05", 100 gives "100" and 1234 gives
    // "1234".
    return count <= 99 ? fmt::format("{0:02}", count) : fmt::format("{0:03}", count);
}

std::string StatisticsScreenController::RatioText(int gamePlayed, int gameWon) {
    // Without this case the float division 0 / 0 would give NaN, and that would be printed.
    if (gamePlayed == 0) {
        return "0.0%";
    }
    const float ratio = static_cast<float>(gameWon) / static_cast<float>(gamePlayed) * 100.0f;
    return fmt::format("{0:.2f}%", ratio);
}

std::string StatisticsScreenController::LevelText(float level) {
    return fmt::format("{0:.2f}", level);
}

namespace {

constexpr const char* NONE = "\u2013";  // an en dash: no figure yet

// ReadLevelTallies fills its array in this order and SetRecordData picks the labels by it, so both
// must go on using this one array.
constexpr std::array<Playing::RobotLevel, 3> LEVELS = {Playing::RobotLevel::EASY, Playing::RobotLevel::NORMAL,
                                                       Playing::RobotLevel::HARD};

}  // namespace

std::string StatisticsScreenController::TotalText(std::optional<std::int32_t> total) {
    // The empty optional means "no figure", not the value zero: a total of 0 is printed as "0".
    return total ? std::to_string(*total) : NONE;
}

std::string StatisticsScreenController::AverageText(std::optional<float> average) {
    return average ? fmt::format("{0:.1f}", *average) : NONE;
}

std::string StatisticsScreenController::StreakText(int current, int best) {
    return fmt::format("{0} (best {1})", current, best);
}

std::string StatisticsScreenController::WinRateText(const Tally& tally) {
    // The test also catches a negative count, which would otherwise give a meaningless percentage.
    if (tally.played <= 0) {
        return NONE;
    }
    // Rounded to a whole percent, unlike RatioText: 2 won of 3 is 66.67 and prints as "67%".
    return fmt::format("{0:.0f}%",
                       static_cast<double>(tally.won) * 100.0 / static_cast<double>(tally.played));
}

std::array<StatisticsScreenController::Tally, 3> StatisticsScreenController::ReadLevelTallies() {
    std::array<Tally, 3> tallies{};
    for (std::size_t i = 0; i < LEVELS.size(); ++i) {
        // The name selects the storage keys here and in the reset, and the label in SetRecordData,
        // so a change to what GetName returns touches all three.
        const std::string name = Playing::RobotLevelExtension::GetName(LEVELS[i]);
        tallies[i] = {Prefs::GetInt(Prefs::KeyGamesPlayedAtLevel(name), 0),
                      Prefs::GetInt(Prefs::KeyGamesWonAtLevel(name), 0)};
    }
    return tallies;
}

void StatisticsScreenController::SetData(int gamePlayed, int gameWon, float level) {
    ShellWidgets::SetText(Owner(), "TextGamePlayed", CountText(gamePlayed));
    ShellWidgets::SetText(Owner(), "TextGameWon", CountText(gameWon));
    ShellWidgets::SetText(Owner(), "TextSuccessRatio", RatioText(gamePlayed, gameWon));
    ShellWidgets::SetText(Owner(), "TextLevel", LevelText(level));
}

void StatisticsScreenController::SetRecordData(const GameStatisticsDataModel& record,
                                               const std::array<Tally, 3>& byLevel) {
    ShellWidgets::SetText(Owner(), "TextBestTotal", TotalText(record.bestTotal));
    ShellWidgets::SetText(Owner(), "TextAverageTotal", AverageText(record.AverageTotal()));
    ShellWidgets::SetText(Owner(), "TextWinStreak", StreakText(record.winStreak, record.bestWinStreak));
    ShellWidgets::SetText(Owner(), "TextGamesLeft", std::to_string(record.gamesLeft));
    for (std::size_t i = 0; i < record.byLength.size(); ++i) {
        // The label's name ends in the game length, so byLength and GAME_LENGTHS must run in the
        // same order, and GAME_LENGTHS must be at least as long.
        const std::string name = "TextWinRateRounds" + std::to_string(GameStatisticsManager::GAME_LENGTHS[i]);
        ShellWidgets::SetText(Owner(), name.c_str(), WinRateText(record.byLength[i]));
    }
    for (std::size_t i = 0; i < byLevel.size(); ++i) {
        const std::string name = "TextWinRate" + Playing::RobotLevelExtension::GetName(LEVELS[i]);
        ShellWidgets::SetText(Owner(), name.c_str(), WinRateText(byLevel[i]));
    }
}

void StatisticsScreenController::ShowPage(int page) {
    // A value other than 1 falls back to page 0. This keeps mPage at 0 or 1, which the page button
    // relies on when it toggles with 1 - mPage.
    mPage = page == 1 ? 1 : 0;
    if (platform::Element* totals = Owner().FindDescendant("PageTotals")) {
        totals->SetActive(mPage == 0);
    }
    if (platform::Element* record = Owner().FindDescendant("PageRecord")) {
        record->SetActive(mPage == 1);
    }
    if (platform::Element* button = Owner().FindDescendant("ButtonStatisticsPage")) {
        // Text and icon stand for the page a click leads to, not the one on view: page 0 offers
        // "More" and page 1 offers "Back".
        ShellWidgets::SetText(*button, "Text", mPage == 0 ? "More" : "Back");
        platform::Element* icon = button->FindDescendant("Icon");
        if (auto* image = icon ? icon->GetComponent<platform::Image>() : nullptr) {
            image->SetSprite(mServices.App().GetResources().LoadSprite(mPage == 0 ? "UI/Icons/Chart.png"
                                                                                  : "UI/Icons/Back.png"));
        }
    }
}

void StatisticsScreenController::SetButtonClickEvent() {
    // No PlayClick here, unlike the two handlers below: OnCloseButtonClicked plays the sound
    // itself, and a second call would double it.
    ShellWidgets::BindClick(Owner(), "ButtonClose", [this] { OnCloseButtonClicked(); });
    ShellWidgets::BindClick(Owner(), "ButtonResetStatistics", [this] {
        PlayClick();
        OnResetStatisticsClicked();
    });
    ShellWidgets::BindClick(Owner(), "ButtonStatisticsPage", [this] {
        PlayClick();
        ShowPage(1 - mPage);
    });
    // mPage keeps its value while the dialog is hidden, so it is put back here, where each showing
    // passes.
    ShowPage(0);
}

void StatisticsScreenController::OnCloseButtonClicked() {
    MyLogger::LogWarning(this, "OnCloseButtonClicked");
    PlayClick();
    CloseScreen();
}

void StatisticsScreenController::OnResetStatisticsClicked() {
    MyLogger::LogWarning(this, "OnResetStatisticsClicked");
    Prefs::SetInt(Prefs::KeyGamesPlayed, Prefs::default_GamesPlayed);
    Prefs::SetInt(Prefs::KeyGamesWon, Prefs::default_GamesWon);
    Prefs::SetFloat(Prefs::KeyLevel, Prefs::default_Level);
    // The counts by robots' level go with the totals they are part of.
    for (const auto level : LEVELS) {
        const std::string name = Playing::RobotLevelExtension::GetName(level);
        Prefs::SetInt(Prefs::KeyGamesPlayedAtLevel(name), 0);
        Prefs::SetInt(Prefs::KeyGamesWonAtLevel(name), 0);
    }
    GameStatisticsManager::Reset();
    AnalyticsManager::LogEvent("USER_STATISTICS", {{"event", std::string("DATA_RESET")}});
    CloseScreen();
}

}  // namespace Game::Dialog
