#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "platform/Routines.h"

#include "timing/TimerHelper.h"

namespace Playing {

class CardWidget;

// Where a card ends up: position in its layer, uniform scale and, when given,
// rotation (left as it is otherwise).
struct CardPose {
    Game::Vector2 position;
    float scale = 1.0f;
    std::optional<platform::Rotation> rotation;
};

// What a move starts from, when not from where the card is as it starts.
struct CardStart {
    std::optional<Game::Vector2> position;
    std::optional<float> scale;
};

// Which move places a card. Every move takes a claim on its card as it starts,
// and a newer claim takes the card over: an older move still running (the hand
// laid out again while one of its cards flies to a pile) then leaves that card
// alone. So a card's position, scale, face and tint are only ever written by
// its newest move, and it ends where that move puts it.
class CardClaim {
public:
    CardClaim() = default;
    static CardClaim Take(platform::ElementRef card);

    // The card while this claim is its newest; null once taken over or gone.
    platform::Element* Held() const;
    CardWidget* HeldWidget() const;

private:
    platform::ElementRef mCard;
    CardWidget* mWidget = nullptr;  // the card's own, alive while the card is
    std::uint64_t mSerial = 0;
};

// Puts a card in a pose at once.
void PlaceCard(platform::Element& card, const CardPose& pose);

// The one card movement of the table: from where the card is when the move
// starts (or `from`) to `to`, linearly over `duration` on the tick timer,
// counted from `startTime` (now when none: see TimerHelper::TimerFrom), then
// `done`. Only while `claim` holds is the card moved; a card taken over or gone
// meanwhile is left alone, and `done` still runs when the time is up. A move
// stopped before its end (its host hidden or gone) puts the card where it was
// going. Everything is taken by value: the move may outlive its caller.
platform::Routine MoveCardTo(Game::TimerHelper timers, CardClaim claim, CardPose to, float duration,
                             std::function<void()> done = {}, std::optional<double> startTime = std::nullopt,
                             CardStart from = {});

}  // namespace Playing
