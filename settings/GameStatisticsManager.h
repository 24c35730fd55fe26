#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Game {

// The player's record beyond the three counters, as the statistics dialog's
// second page shows it. Totals are the player's own game totals (the lower
// the better); a game counts as played when it starts, as "GamesPlayed" does.
struct GameStatisticsDataModel {
    struct Tally {
        std::int32_t played = 0;
        std::int32_t won = 0;
    };

    std::int32_t gamesFinished = 0;
    std::int32_t gamesLeft = 0;  // started and never played to their end
    std::int32_t totalsSum = 0;  // over the finished games
    std::optional<std::int32_t> bestTotal;
    std::int32_t winStreak = 0;
    std::int32_t bestWinStreak = 0;
    std::array<Tally, 3> byLength{};  // games of 3, 4 and 5 rounds

    std::optional<float> AverageTotal() const;
};

// Keeps that record in the preference store, beside "GamesPlayed", "GamesWon"
// and "Level" (which it leaves to their writers). The table tells it when a
// game starts, ends and is left; a game still marked as running when the app
// starts was left when it last closed. Class-wide, like the preferences.
class GameStatisticsManager {
public:
    static constexpr std::array<int, 3> GAME_LENGTHS = {3, 4, 5};

    static inline const std::string KeyGamesFinished = "GamesFinished";
    static inline const std::string KeyGamesLeftUnfinished = "GamesLeftUnfinished";
    static inline const std::string KeyGameTotalsSum = "GameTotalsSum";
    static inline const std::string KeyBestGameTotal = "BestGameTotal";
    static inline const std::string KeyWinStreak = "WinStreak";
    static inline const std::string KeyBestWinStreak = "BestWinStreak";
    static inline const std::string KeyGameInProgress = "GameInProgress";
    // "GamesPlayedRounds3", "GamesWonRounds5", ...
    static std::string KeyGamesPlayedOfLength(int rounds) {
        return "GamesPlayedRounds" + std::to_string(rounds);
    }
    static std::string KeyGamesWonOfLength(int rounds) { return "GamesWonRounds" + std::to_string(rounds); }
    static constexpr std::int32_t default_BestGameTotal = -1;  // no game finished yet

    // A game of `totalRounds` (3, 4, 5; -1 endless) starts. One still
    // running is counted as left first.
    static void OnGameStarted(int totalRounds);
    // The running game ended with the player's total.
    static void OnGameFinished(int totalRounds, int playerTotal, bool won);
    // The player leaves the running game before its end (or the app closed
    // during it); true when a game was running. Like a loss, it ends a
    // winning streak.
    static bool OnGameLeft();
    // A saved game goes on (it was counted when it started): it runs again, counted nowhere anew.
    static void OnGameContinued();
    static bool IsGameInProgress();

    static GameStatisticsDataModel Read();
    // Every figure of the record back to none (the in-progress mark too).
    static void Reset();

private:
    static int LengthIndex(int totalRounds);
};

}  // namespace Game
