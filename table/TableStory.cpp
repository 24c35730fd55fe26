/*
 * Passes accepted moves to the last-action strip and scored totals to the seats' panels; a new
 * round empties the strip but leaves the totals.
 */
#include "table/TableStory.h"

#include "presentation/UserPanelController.h"
#include "rules/ScoreBoardDataContainer.h"
#include "rules/TableModel.h"

namespace Playing {

TableStory::TableStory(const std::vector<UserDataPanel>& panels, platform::Element* strip)
    : mPanels(panels), mStrip(strip) {}

void TableStory::OnMove(const MoveResult& move) {
    if (move.accepted) {
        mStrip.Record(move.seat, move.card);
    }
}

void TableStory::OnRoundScored(const ScoreBoardDataContainer& scores) {
    for (const auto& [seat, total] : scores.GetTotalPointsForAll()) {
        for (const UserDataPanel& panel : mPanels) {
            // A scored seat that no panel shows is skipped, and so is a panel without a
            // controller.
            if (panel.seatIndex == seat && panel.data != nullptr) {
                panel.data->SetGameTotal(total.Points);
            }
        }
    }
}

void TableStory::OnNewRound() {
    mStrip.Clear();
}

}  // namespace Playing
