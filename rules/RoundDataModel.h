#pragma once

#include <cstdint>
#include <string>

#include "rules/SeatIndex.h"
#include "rules/TotalRounds.h"

namespace Playing {

class TableModel;

// The shared round state: which round of how many, and the dealer seat. It
// outlives every table and is never persisted: the app's services own it
// (GameServices::Round()), and Instance() reaches theirs. Whose turn it is, whether the
// opening card is still due and whether the human may act now are the table
// model's: the record answers them from the model of the table being played
// (Follow), and with no table as a fresh table would (first turn, nobody to act).
class RoundDataModel {
public:
    // The running app's record; with no app running, a fresh record for this
    // one access (kept by nobody).
    static RoundDataModel& Instance();
    // Replaces the running app's record with a copy of `model`.
    static void SetInstance(const RoundDataModel& model);

    std::int32_t _currentRound = 1;
    TotalRounds _totalRounds = TotalRounds::FIVE;
    SeatIndex _currentDealerSeat = SeatIndex::BottomSeatIndex;

    // The table whose turns the record answers; null when no table is played.
    void Follow(const TableModel* table) { mTable = table; }
    const TableModel* Followed() const { return mTable; }

    // The human seat may lay a card or pass now.
    bool IsBottomTurn() const;
    // The opening card of this round (the seven of hearts) is still due.
    bool IsFirstTurn() const;
    // The seat whose turn it is (or was last).
    SeatIndex GetCurrentTurnSeat() const;
    SeatIndex GetCurrentDealerSeat() const { return _currentDealerSeat; }
    void SetCurrentDealerSeat(SeatIndex seat) { _currentDealerSeat = seat; }
    std::int32_t GetCurrentRound() const { return _currentRound; }
    void SetCurrentRound(std::int32_t round) { _currentRound = round; }
    TotalRounds GetTotalRounds() const { return _totalRounds; }
    void SetTotalRounds(TotalRounds rounds) { _totalRounds = rounds; }
    // 3, 4, 5 give that length; any other count gives INFINITE.
    void SetTotalRounds(std::int32_t count) { _totalRounds = TotalRoundExtension::GetTotalRound(count); }

    // The next round's number (its first turn and the human's flag are the
    // model's, cleared with its table).
    void ClearDataForNewRound();
    void ClearDataForNewGame();
    // Asked after the current round was scored; an endless game never ends by count.
    bool IsGameEnd() const;
    // A JSON text of the record, for log lines.
    std::string ToString() const;

private:
    const TableModel* mTable = nullptr;
};

}  // namespace Playing
