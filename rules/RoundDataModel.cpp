/*
 * Keeps the round count and dealer seat, and answers turn questions by asking the table set
 * through Follow. With no table followed it gives fixed answers: the human may not act, it is the
 * first turn, and the turn is the Bottom seat's. Copying a record through SetInstance copies the
 * followed table's pointer too, not the table.
 */
#include "rules/RoundDataModel.h"

#include <fmt/format.h>

#include "common/core/AppInstance.h"
#include "rules/TableModel.h"

namespace Playing {

RoundDataModel& RoundDataModel::Instance() {
    if (RoundDataModel* installed = Game::AppInstance<RoundDataModel>::Get()) {
        return *installed;
    }
    thread_local RoundDataModel none;
    // Wiped on each access, so a value written through an earlier reference is gone at the next
    // call.
    none = RoundDataModel{};
    return none;
}

void RoundDataModel::SetInstance(const RoundDataModel& model) {
    Instance() = model;
}

bool RoundDataModel::IsBottomTurn() const {
    return mTable != nullptr && mTable->MayAct(SeatIndex::BottomSeatIndex);
}

bool RoundDataModel::IsFirstTurn() const {
    return mTable == nullptr || mTable->Phase() == TablePhase::DEALING || mTable->IsOpening();
}

SeatIndex RoundDataModel::GetCurrentTurnSeat() const {
    return mTable != nullptr ? mTable->TurnSeat() : SeatIndex::BottomSeatIndex;
}

void RoundDataModel::ClearDataForNewRound() {
    _currentRound += 1;
}

void RoundDataModel::ClearDataForNewGame() {
    _currentRound = 1;
}

bool RoundDataModel::IsGameEnd() const {
    // An exact match, so ask before ClearDataForNewRound: of five rounds, 5 ends the game but 6
    // does not.
    return TotalRoundExtension::GetTotalRoundValue(_totalRounds) == _currentRound;
}

std::string RoundDataModel::ToString() const {
    return fmt::format(
        "{{\"_currentRound\":{0},\"_isFirstTurn\":{1},\"_isBottomTurn\":{2},\"_totalRounds\":{3},"
        "\"_currentTurnSeat\":{4},\"_currentDealerSeat\":{5}}}",
        _currentRound, IsFirstTurn(), IsBottomTurn(), static_cast<std::int32_t>(_totalRounds),
        static_cast<std::int32_t>(GetCurrentTurnSeat()), static_cast<std::int32_t>(_currentDealerSeat));
}

}  // namespace Playing
