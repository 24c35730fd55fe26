#pragma once

#include <array>

#include "platform/Elements.h"
#include "rules/ScoreItem.h"
#include "rules/SeatIndex.h"

namespace platform {
class Text;
}

namespace Playing {

// One round row of the score board: the round, then Bottom, Left, Top, Right.
class ScoreListItemLayoutController : public platform::Component {
public:
    explicit ScoreListItemLayoutController(platform::Element& row);

    void SetData(const ScoreItem& dataItem);
    // Colours the winner seat's points blue on its light cell; an out-of-range seat does nothing.
    void SetWinner(SeatIndex winner);
    bool ShowsWinnerCell(SeatIndex seat) const;

private:
    platform::Text* TextRoundNumber = nullptr;
    // Indexed by seat value (Bottom, Left, Top, Right); missing ones are null.
    std::array<platform::Text*, 4> mSeatPoints{};
    // The light cells behind the winner's points, by seat value.
    std::array<platform::Element*, 4> mWinnerCells{};
};

}  // namespace Playing
