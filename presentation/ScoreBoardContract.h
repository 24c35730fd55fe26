#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "rules/ScoreBoardDataContainer.h"

namespace Playing {

enum class SCORE_BUTTON_EVENTS : std::int32_t { NEW_ROUND = 0, END_GAME = 1 };

// The score board as the round lifecycle sees it.
class IScoreBoard {
public:
    virtual ~IScoreBoard() = default;

    // Fills the whole board. seatNames holds the names shown on the table's
    // seat panels, indexed by seat value (Bottom, Left, Top, Right).
    virtual void SetUserScoresData(const ScoreBoardDataContainer& scoreData,
                                   std::function<void(SCORE_BUTTON_EVENTS)> scoreCloseEvent,
                                   bool IsFromButtonClicked, bool isGameEnd,
                                   const std::array<std::string, 4>& seatNames) = 0;
    // Called each time the board closes, whatever closed it (a choice, the back key).
    virtual void SetClosedListener(std::function<void()> listener) = 0;
};

}  // namespace Playing
