#include "shell/StatisticsScreenController.h"

#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "rules/RobotLevel.h"
#include "services/AnalyticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "shell/ShellWidgets.h"

namespace Game::Dialog {

using Prefs = LocalDataPreferenceManager;

std::string StatisticsScreenController::CountText(int count) {
    return count <= 99 ? fmt::format("{0:02}", count) : fmt::format("{0:03}", count);
}

std::string StatisticsScreenController::RatioText(int gamePlayed, int gameWon) {
    if (gamePlayed == 0) {
        return "0.0%";
    }
    const float ratio = static_cast<float>(gameWon) / static_cast<float>(gamePlayed) * 100.0f;
    return fmt::format("{0:.2f}%", ratio);
}

std::string StatisticsScreenController::LevelText(float level) {
    return fmt::format("{0:.2f}", level);
}

void StatisticsScreenController::SetData(int gamePlayed, int gameWon, float level) {
    ShellWidgets::SetText(Owner(), "TextGamePlayed", CountText(gamePlayed));
    ShellWidgets::SetText(Owner(), "TextGameWon", CountText(gameWon));
    ShellWidgets::SetText(Owner(), "TextSuccessRatio", RatioText(gamePlayed, gameWon));
    ShellWidgets::SetText(Owner(), "TextLevel", LevelText(level));
}

void StatisticsScreenController::SetButtonClickEvent() {
    ShellWidgets::BindClick(Owner(), "ButtonClose", [this] { OnCloseButtonClicked(); });
    ShellWidgets::BindClick(Owner(), "ButtonResetStatistics", [this] {
        PlayClick();
        OnResetStatisticsClicked();
    });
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
    for (const auto level :
         {Playing::RobotLevel::EASY, Playing::RobotLevel::NORMAL, Playing::RobotLevel::HARD}) {
        const std::string name = Playing::RobotLevelExtension::GetName(level);
        Prefs::SetInt(Prefs::KeyGamesPlayedAtLevel(name), 0);
        Prefs::SetInt(Prefs::KeyGamesWonAtLevel(name), 0);
    }
    AnalyticsManager::LogEvent("USER_STATISTICS", {{"event", std::string("DATA_RESET")}});
    CloseScreen();
}

}  // namespace Game::Dialog
