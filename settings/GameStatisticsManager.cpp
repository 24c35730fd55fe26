/*
 * Keeps the player's figures as separate integers in the preference store and gathers them into
 * one record on request. An in-progress flag ties the events together: starting or continuing a
 * game sets it, finishing or leaving clears it, and a flag still set at the next start means the
 * earlier game was abandoned. No state is held in memory, so the figures last as long as the store
 * does.
 */
#include "settings/GameStatisticsManager.h"

#include "settings/LocalDataPreferenceManager.h"

namespace Game {

namespace {

using Prefs = LocalDataPreferenceManager;

void Add(const std::string& key, std::int32_t amount) {
    Prefs::SetInt(key, Prefs::GetInt(key, 0) + amount);
}

}  // namespace

std::optional<float> GameStatisticsDataModel::AverageTotal() const {
    // Guards the division: with no finished game there is no average. Totals of 30 over 4 games
    // give 7.5, which integer division would cut to 7.
    if (gamesFinished <= 0) {
        return std::nullopt;
    }
    return static_cast<float>(totalsSum) / static_cast<float>(gamesFinished);
}

int GameStatisticsManager::LengthIndex(int totalRounds) {
    for (std::size_t i = 0; i < GAME_LENGTHS.size(); ++i) {
        if (GAME_LENGTHS[i] == totalRounds) {
            return static_cast<int>(i);
        }
    }
    return -1;  // an endless game has no length to count under
}

void GameStatisticsManager::OnGameStarted(int totalRounds) {
    // Must come before the flag is set, or the new game itself would be counted as left and end
    // the streak.
    OnGameLeft();
    Prefs::SetBool(KeyGameInProgress, true);
    if (LengthIndex(totalRounds) >= 0) {
        Add(KeyGamesPlayedOfLength(totalRounds), 1);
    }
}

void GameStatisticsManager::OnGameFinished(int totalRounds, int playerTotal, bool won) {
    Prefs::SetBool(KeyGameInProgress, false);
    Add(KeyGamesFinished, 1);
    Add(KeyGameTotalsSum, playerTotal);
    const std::int32_t best = Prefs::GetInt(KeyBestGameTotal, default_BestGameTotal);
    // A negative best means none is stored yet, so the first total is taken as it is; after that
    // only a lower one replaces it.
    if (best < 0 || playerTotal < best) {
        Prefs::SetInt(KeyBestGameTotal, playerTotal);
    }
    if (!won) {
        Prefs::SetInt(KeyWinStreak, 0);
        return;
    }
    const std::int32_t streak = Prefs::GetInt(KeyWinStreak, 0) + 1;
    Prefs::SetInt(KeyWinStreak, streak);
    if (streak > Prefs::GetInt(KeyBestWinStreak, 0)) {
        Prefs::SetInt(KeyBestWinStreak, streak);
    }
    // Reached by wins only; an endless game still counts for the streak but has no per-length
    // tally.
    if (LengthIndex(totalRounds) >= 0) {
        Add(KeyGamesWonOfLength(totalRounds), 1);
    }
}

bool GameStatisticsManager::OnGameLeft() {
    // Makes a repeated call harmless: the second finds the flag cleared, counts nothing and
    // returns false.
    if (!IsGameInProgress()) {
        return false;
    }
    Prefs::SetBool(KeyGameInProgress, false);
    Add(KeyGamesLeftUnfinished, 1);
    Prefs::SetInt(KeyWinStreak, 0);
    return true;
}

void GameStatisticsManager::OnGameContinued() {
    Prefs::SetBool(KeyGameInProgress, true);
}

bool GameStatisticsManager::IsGameInProgress() {
    return Prefs::GetBool(KeyGameInProgress, false);
}

GameStatisticsDataModel GameStatisticsManager::Read() {
    GameStatisticsDataModel record;
    record.gamesFinished = Prefs::GetInt(KeyGamesFinished, 0);
    record.gamesLeft = Prefs::GetInt(KeyGamesLeftUnfinished, 0);
    record.totalsSum = Prefs::GetInt(KeyGameTotalsSum, 0);
    // The stored -1 becomes an empty optional, so callers never see the marker as a total.
    if (const std::int32_t best = Prefs::GetInt(KeyBestGameTotal, default_BestGameTotal); best >= 0) {
        record.bestTotal = best;
    }
    record.winStreak = Prefs::GetInt(KeyWinStreak, 0);
    record.bestWinStreak = Prefs::GetInt(KeyBestWinStreak, 0);
    for (std::size_t i = 0; i < GAME_LENGTHS.size(); ++i) {
        record.byLength[i] = {Prefs::GetInt(KeyGamesPlayedOfLength(GAME_LENGTHS[i]), 0),
                              Prefs::GetInt(KeyGamesWonOfLength(GAME_LENGTHS[i]), 0)};
    }
    return record;
}

void GameStatisticsManager::Reset() {
    for (const std::string* key :
         {&KeyGamesFinished, &KeyGamesLeftUnfinished, &KeyGameTotalsSum, &KeyWinStreak, &KeyBestWinStreak}) {
        Prefs::SetInt(*key, 0);
    }
    // Not 0 like the others: 0 would read as a real best total that no positive total could beat.
    Prefs::SetInt(KeyBestGameTotal, default_BestGameTotal);
    Prefs::SetBool(KeyGameInProgress, false);
    for (const int rounds : GAME_LENGTHS) {
        Prefs::SetInt(KeyGamesPlayedOfLength(rounds), 0);
        Prefs::SetInt(KeyGamesWonOfLength(rounds), 0);
    }
}

}  // namespace Game
