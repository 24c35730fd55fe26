/*
 * Collects the score rows of a game and ranks the seats from them. Totals are not stored: each
 * request adds up all the rows again, so they follow AddScore and ClearData at once. The ranking
 * takes those totals in a chosen starting order and sorts them with a comparator that never
 * reports a tie, so the starting order settles equal totals.
 */
#include "rules/ScoreBoardDataContainer.h"

#include "common/core/MyLogger.h"
#include "common/core/PrintDataExtension.h"

namespace Playing {

void ScoreBoardDataContainer::AddScore(const ScoreItem& item) {
    mScoreDataList.push_back(item);
}

void ScoreBoardDataContainer::ClearData() {
    mScoreDataList.clear();
}

std::map<SeatIndex, UserPointsItem> ScoreBoardDataContainer::GetTotalPointsForAll() const {
    std::map<SeatIndex, UserPointsItem> totals;
    for (const auto seat : ALL_SEATS) {
        // Every seat gets an entry even with no rows, which the at() lookups of the ranking rely
        // on.
        UserPointsItem item{seat, 0};
        for (const auto& row : mScoreDataList) {
            item.Points += row.GetPointBySeat(seat);
        }
        totals[seat] = item;
    }
    return totals;
}

int ScoreBoardDataContainer::WinnerSortComparator(const WinnerDataModel* c1, const WinnerDataModel* c2) {
    // A null on either side gives -1, the same as "not greater".
    return (c1 != nullptr && c2 != nullptr && c1->TotalPoints > c2->TotalPoints) ? 1 : -1;
}

std::vector<SeatIndex> ScoreBoardDataContainer::GetWinnersBySeatIndex() const {
    const auto totals = GetTotalPointsForAll();
    std::vector<WinnerDataModel> list;
    // Ties come out in the reverse of this order, so changing it changes who wins them.
    for (const auto seat : {SeatIndex::BottomSeatIndex, SeatIndex::RightSeatIndex, SeatIndex::TopSeatIndex,
                            SeatIndex::LeftSeatIndex}) {
        list.push_back({seat, totals.at(seat).Points});
    }
    Game::MyLogger::Log(this, [&] {
        return "getWinnersBySeatIndexes: before sort" + Game::PrintDataExtension::GetFormatedString(list);
    });

    // Each element, in list order, moves in front of every earlier element for
    // which the comparator says it is smaller. The comparator is never 0, so at
    // equal totals the later element moves in front.
    for (std::size_t i = 1; i < list.size(); ++i) {
        // Copied out because the shifting below overwrites its slot. With Bottom 10, Right 5, Top
        // 10, Left 5 the list becomes Right, Bottom, then Right, Top, Bottom, and at last Left,
        // Right, Top, Bottom.
        const WinnerDataModel element = list[i];
        std::size_t j = i;
        while (j > 0 && WinnerSortComparator(&element, &list[j - 1]) < 0) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = element;
    }
    Game::MyLogger::Log(this, [&] {
        return "getWinnersBySeatIndexes after sort: " + Game::PrintDataExtension::GetFormatedString(list);
    });

    std::vector<SeatIndex> winners;
    for (const auto& entry : list) {
        winners.push_back(entry.Seat);
    }
    Game::MyLogger::Log(this, [&] {
        std::vector<std::string> names;
        for (const auto seat : winners) {
            names.push_back(SeatIndexExtension::GetName(seat));
        }
        return "getWinnersBySeatIndexes winnerMap  " + Game::PrintDataExtension::GetFormatedString(names);
    });
    return winners;
}

}  // namespace Playing
