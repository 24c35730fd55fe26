#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class Text;
}

namespace Playing {

// Three lines about the game: players, the current round and the game's length.
class PlayingRoundInfoController final : public platform::Component {
public:
    explicit PlayingRoundInfoController(platform::Element& owner);

    // totalRounds is -1 for an endless game, which reads "Endless".
    void SetData(int totalPlayers, int CurrentRound, int totalRounds);
    // " 04", " 12": a space and at least two digits.
    static std::string TwoDigits(int value);

private:
    platform::Text* mTotalPlayers = nullptr;
    platform::Text* mCurrentRound = nullptr;
    platform::Text* mTotalRounds = nullptr;
};

}  // namespace Playing
