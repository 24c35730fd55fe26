#pragma once

#include <functional>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
#include "presentation/CardMotion.h"
#include "timing/TimerHelper.h"

namespace Playing {

// The moves that bring a hand's cards to their slots, one card after the
// other, each started at the previous one's planned end, then a last wait of
// one step. A hand's lay-out stopped before its end (its host hidden or gone)
// gives every card it still holds its end state at once. Everything is taken
// by value: a routine may outlive its caller.

// Every card to its slot at `targetScale`, face up or down once all are there,
// then `done`. `raise`: each card comes off the deck (0.85, drawn on top).
// A claim on each card, taken now (see CardClaim): the moves started later
// leave alone a card claimed again meanwhile.
std::vector<CardClaim> ClaimAll(const std::vector<platform::ElementRef>& cards);

// `movesAlone`: nothing but this lay-out writes the cards meanwhile (a robot's
// hand: no pointer feedback on them). With no card raised either (raising
// reorders the table's cards as each move starts), one card's move ending and
// the next one's start are then only samples (platform::SampleOnlyUntil).
platform::Routine LayOutHand(Game::TimerHelper timers, std::vector<CardClaim> cards,
                             std::vector<Game::Vector2> slots, float targetScale, bool raise, bool faceUp,
                             bool movesAlone, float stepTime, std::function<void()> done);

// Each card tinted with the hint colour and lifted from its slot by `lift`
// at full size, then `done`.
platform::Routine LiftHintCards(Game::TimerHelper timers, std::vector<CardClaim> cards,
                                std::vector<Game::Vector2> slots, float lift, bool raise, float stepTime,
                                std::function<void()> done);

// A move with nothing to move: it ends as soon as it is awaited.
platform::Routine NoMove();

}  // namespace Playing
