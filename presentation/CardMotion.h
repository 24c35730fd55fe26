#pragma once

#include <functional>
#include <optional>

#include "common/core/Vector2.h"
#include "platform/Element.h"
#include "platform/ElementRef.h"
#include "platform/Routine.h"

#include "common/timing/TimerHelper.h"

namespace Playing {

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

// The one card movement of the table: from where the card is when the move
// starts (or `from`) to `to`, linearly over `duration` on the tick timer,
// counted from `startTime` (now when none: see TimerHelper::TimerFrom), then
// `done`. A card that goes away meanwhile is left alone and `done` still runs.
// Everything is taken by value: the move may outlive its caller.
platform::Routine MoveCardTo(Game::TimerHelper timers, platform::ElementRef card, CardPose to, float duration,
                             std::function<void()> done = {}, std::optional<double> startTime = std::nullopt,
                             CardStart from = {});

}  // namespace Playing
