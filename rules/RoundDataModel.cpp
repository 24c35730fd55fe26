#include "rules/RoundDataModel.h"

#include <fmt/format.h>

namespace Playing {

RoundDataModel& RoundDataModel::Instance() {
    static RoundDataModel instance;
    return instance;
}

void RoundDataModel::SetInstance(const RoundDataModel& model) {
    Instance() = model;
}

void RoundDataModel::ClearDataForNewRound() {
    _isFirstTurn = true;
    _isBottomTurn = false;
    _currentRound += 1;
}

void RoundDataModel::ClearDataForNewGame() {
    _currentRound = 1;
    _isFirstTurn = true;
    _isBottomTurn = false;
}

bool RoundDataModel::IsGameEnd() const {
    return TotalRoundExtension::GetTotalRoundValue(_totalRounds) == _currentRound;
}

std::string RoundDataModel::ToString() const {
    return fmt::format(
        "{{\"_currentRound\":{0},\"_isFirstTurn\":{1},\"_isBottomTurn\":{2},\"_totalRounds\":{3},"
        "\"_currentTurnSeat\":{4},\"_currentDealerSeat\":{5}}}",
        _currentRound, _isFirstTurn, _isBottomTurn, static_cast<std::int32_t>(_totalRounds),
        static_cast<std::int32_t>(_currentTurnSeat), static_cast<std::int32_t>(_currentDealerSeat));
}

}  // namespace Playing
