#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "presentation/ScoreBoardContract.h"
#include "rules/ScoreBoardDataContainer.h"
#include "rules/SeatIndex.h"

namespace Playing {

class PlayingController;
struct SavedGame;

// The life of the table's rounds around their turns: a won round scored and
// shown on the score board, the player's choice after it (possibly behind an
// advertisement), the next round, a new game or leaving the table, and the
// game's statistics and report.
class RoundLifecycle {
public:
    explicit RoundLifecycle(PlayingController& table);

    // The robots' hands shown face up (Right, Top, Left), then `action`.
    void RearrangeAllRobotCardsOnGameEnd(std::function<void()> action);
    void HandleWinner();
    // The round's end (or the score button) in its steps, in this order: the
    // statistics, the backend report and the hand history of a finished game,
    // the advertisement question, analytics, the board itself a moment later
    // (with the autoplayer's hook), and the run's game count.
    void OpenScoreActivity(bool fromButtonClick, bool isEndGame);
    void OnScoreBoardChoice(SCORE_BUTTON_EVENTS choice, bool isEndGame);
    void StartNewRound();
    void StartNewGame();
    // Back to an empty table before the next deal.
    void ClearDataForNewRound();
    void ClosePlaying();
    void OnButtonScoreBoardClicked();
    // Counts a game begun at this table (its start).
    void CountGamePlayed();
    // A saved game goes on at this table: its scores, then its round where
    // it stood (or, saved between rounds, the next round's deal).
    void ContinueGame(const SavedGame& game);
    // Each round scored so far: points by seat value.
    std::vector<std::array<int, 4>> ScoreRows() const;

    // A round's board was closed without its choice (back), which the trophy brings back.
    bool HasPendingChoice() const;

private:
    void RevealRobotCards(SeatIndex seat, std::function<void()> action);
    void OnChoiceNextStep(bool showAd, const std::optional<std::string>& placement,
                          std::function<void()> next);
    void UpdateGameStatistics(bool bottomWon);
    void ReportFinishedGame(bool bottomWon, int totalRounds);
    void RecordFinishedGame(int totalRounds, const std::vector<SeatIndex>& ranking);
    void AskForScoreBoardAd();
    void ShowScoreBoardAfterDelay(bool fromButtonClick, bool isEndGame, float delay);
    // The board went away: when its choice still waits, the table says so.
    void OnScoreBoardClosed();
    void CountFinishedGame();
    std::array<std::string, 4> SeatNames() const;

    PlayingController& mTable;
    ScoreBoardDataContainer mScoreBoardData;
    // Whether an advertisement may follow the score board (the backend's last answer).
    bool canShowScoreBoardCloseAd = false;
    // Set from a round's end until the player chooses on the board (true when
    // the game ended): while set, the score button reopens the board with its choice.
    std::optional<bool> mPendingChoiceIsEndGame;
};

}  // namespace Playing
