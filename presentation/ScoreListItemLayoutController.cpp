/*
 * Fills one row with a round's number and four seats' points, and can mark one seat as the winner.
 * Texts and cells are looked up once and kept in arrays indexed by seat value. SetData clears the
 * marking, so SetWinner has to come after it.
 */
#include "presentation/ScoreListItemLayoutController.h"

#include <fmt/format.h>

#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "settings/ColorManger.h"

namespace Playing {

namespace {

platform::Text* TextOf(const platform::Element& row, const char* name) {
    platform::Element* element = row.FindDescendant(name);
    return element ? element->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

ScoreListItemLayoutController::ScoreListItemLayoutController(platform::Element& row)
    : platform::Component(row) {
    TextRoundNumber = TextOf(row, "TextRoundNumber");
    // The order here must match the seat values, as must that of the cells below; swapping two
    // entries would show points under the wrong player.
    mSeatPoints = {TextOf(row, "TextBottomUserPoints"), TextOf(row, "TextLeftUserPoints"),
                   TextOf(row, "TextTopUserPoints"), TextOf(row, "TextRightUserPoints")};
    mWinnerCells = {row.FindDescendant("WinBkgBottomUser"), row.FindDescendant("WinBkgLeftUser"),
                    row.FindDescendant("WinBkgTopUser"), row.FindDescendant("WinBkgRightUser")};
}

void ScoreListItemLayoutController::SetData(const ScoreItem& dataItem) {
    if (TextRoundNumber != nullptr) {
        TextRoundNumber->SetText(fmt::format("Round[{0}]", dataItem.RoundNumber));
    }
    for (SeatIndex seat : ALL_SEATS) {
        if (platform::Text* points = mSeatPoints[static_cast<std::size_t>(seat)]) {
            points->SetColor(Game::ColorManger::White);
            points->SetText(fmt::format("{0}", dataItem.GetPointBySeat(seat)));
        }
        if (platform::Element* cell = mWinnerCells[static_cast<std::size_t>(seat)]) {
            cell->SetActive(false);
        }
    }
}

void ScoreListItemLayoutController::SetWinner(SeatIndex winner) {
    const auto index = static_cast<std::size_t>(winner);
    // A negative seat becomes a huge index in the cast and is stopped by the same test. Without a
    // points text the cell stays unlit too.
    if (index >= mSeatPoints.size() || mSeatPoints[index] == nullptr) {
        return;
    }
    mSeatPoints[index]->SetColor(Game::ColorManger::Blue);
    if (mWinnerCells[index] != nullptr) {
        mWinnerCells[index]->SetActive(true);
    }
}

bool ScoreListItemLayoutController::ShowsWinnerCell(SeatIndex seat) const {
    // The seat indexes the array directly, so it must be 0 to 3.
    const platform::Element* cell = mWinnerCells[static_cast<std::size_t>(seat)];
    return cell != nullptr && cell->IsActiveSelf();
}

}  // namespace Playing
