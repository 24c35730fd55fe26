#pragma once

#include <map>
#include <vector>

#include "rules/ScoreItem.h"

namespace Playing {

// The game's score sheet: one row per finished round, in playing order.
class ScoreBoardDataContainer {
public:
    const std::vector<ScoreItem>& ScoreDataList() const { return mScoreDataList; }

    void AddScore(const ScoreItem& item);
    void ClearData();
    // Every seat's total (0 with no rows), keyed Bottom, Left, Top, Right.
    std::map<SeatIndex, UserPointsItem> GetTotalPointsForAll() const;
    // The four seats, lowest total first. At equal totals Left ranks before Top,
    // Top before Right and Right before Bottom: the human never wins a tie.
    std::vector<SeatIndex> GetWinnersBySeatIndex() const;
    // +1 when c1 has more points than c2, otherwise -1; never 0.
    static int WinnerSortComparator(const WinnerDataModel* c1, const WinnerDataModel* c2);

private:
    std::vector<ScoreItem> mScoreDataList;
};

}  // namespace Playing
