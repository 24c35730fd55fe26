#pragma once

#include <cstdint>
#include <string>

#include "rules/SeatIndex.h"
#include "rules/TotalRounds.h"

namespace Playing {

// The shared round state: which round of how many, whose turn, whether the
// opening card is still due and whether the human may act now. One instance
// for the whole process; it outlives every table and is never persisted.
class RoundDataModel {
public:
    static RoundDataModel& Instance();
    static void SetInstance(const RoundDataModel& model);

    std::int32_t _currentRound = 1;
    bool _isFirstTurn = true;
    bool _isBottomTurn = false;
    TotalRounds _totalRounds = TotalRounds::FIVE;
    SeatIndex _currentTurnSeat = SeatIndex::BottomSeatIndex;
    SeatIndex _currentDealerSeat = SeatIndex::BottomSeatIndex;

    bool IsBottomTurn() const { return _isBottomTurn; }
    void SetBottomTurn(bool value) { _isBottomTurn = value; }
    bool IsFirstTurn() const { return _isFirstTurn; }
    void SetFirstTurn(bool value) { _isFirstTurn = value; }
    SeatIndex GetCurrentTurnSeat() const { return _currentTurnSeat; }
    void SetCurrentTurnSeat(SeatIndex seat) { _currentTurnSeat = seat; }
    SeatIndex GetCurrentDealerSeat() const { return _currentDealerSeat; }
    void SetCurrentDealerSeat(SeatIndex seat) { _currentDealerSeat = seat; }
    std::int32_t GetCurrentRound() const { return _currentRound; }
    void SetCurrentRound(std::int32_t round) { _currentRound = round; }
    TotalRounds GetTotalRounds() const { return _totalRounds; }
    void SetTotalRounds(TotalRounds rounds) { _totalRounds = rounds; }
    // 3, 4, 5 give that length; any other count gives INFINITE.
    void SetTotalRounds(std::int32_t count) { _totalRounds = TotalRoundExtension::GetTotalRound(count); }

    void ClearDataForNewRound();
    void ClearDataForNewGame();
    // Asked after the current round was scored; an endless game never ends by count.
    bool IsGameEnd() const;
    // A JSON text of the record, for log lines.
    std::string ToString() const;
};

}  // namespace Playing
