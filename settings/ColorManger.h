#pragma once

#include "platform/DriverTypes.h"

namespace Game {

// The fixed palette of the table and the score board.
class ColorManger {
public:
    static constexpr platform::Color White = platform::Color::FromBytes(255, 255, 255);
    static constexpr platform::Color Blue = platform::Color::FromBytes(0, 0, 255);
    static constexpr platform::Color ScoreCardWinnerBlue = Blue;
    // Laid over the playable cards of the human's hand when hints are on.
    static constexpr platform::Color CardHintYellow = platform::Color::FromBytes(255, 255, 0, 0.6f);
};

}  // namespace Game
