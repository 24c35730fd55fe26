#pragma once

#include <string>

#include "platform/Elements.h"

namespace platform {
class Text;
}

namespace Playing {

// Lines about the game: players, the current round, the game's length and
// the robots' level.
class PlayingRoundInfoController final : public platform::Component {
public:
    explicit PlayingRoundInfoController(platform::Element& owner);

    // totalRounds is -1 for an endless game, which reads "Endless".
    void SetData(int totalPlayers, int CurrentRound, int totalRounds);
    // "Robot Level : Hard".
    void SetRobotLevel(const std::string& levelName);
    // " 04", " 12": a space and at least two digits.
    static std::string TwoDigits(int value);

private:
    platform::Text* mTotalPlayers = nullptr;
    platform::Text* mCurrentRound = nullptr;
    platform::Text* mTotalRounds = nullptr;
    platform::Text* mRobotLevel = nullptr;
};

}  // namespace Playing
