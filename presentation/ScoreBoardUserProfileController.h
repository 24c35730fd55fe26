#pragma once

#include <cstdint>
#include <string>

#include "platform/Elements.h"

namespace platform {
class Text;
}

namespace Playing {

// One seat's panel on the score board: its name and total. The winner's
// panel shows its light background (ImageWinBkg) behind the blue, so the
// blue reads on the dark board.
class ScoreBoardUserProfileController : public platform::Component {
public:
    explicit ScoreBoardUserProfileController(platform::Element& panel);

    // Writes the name when there is one.
    void SetName(const std::string& data);
    void SetPoints(std::int32_t points);
    // Blue name and total on the light background for the winner, white otherwise.
    void SetWinner(bool isWinner);
    bool ShowsWinner() const;

private:
    platform::Text* TextName = nullptr;
    platform::Text* TextTotalPoints = nullptr;
    platform::Element* ImageWinBkg = nullptr;
};

}  // namespace Playing
