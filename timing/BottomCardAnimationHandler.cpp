/*
 * Animates a hand card's scale as the pointer enters and leaves it. Both handlers hand a target
 * scale to AnimateScaleTo, which starts a ScaleTo routine on the card's own element; the drag
 * handlers only write a log line. While the component is switched off, each handler returns before
 * doing anything.
 */
#include "timing/BottomCardAnimationHandler.h"

#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "timing/TimerHelper.h"

namespace Game {

namespace {

// Moves the scale in a straight line from its present value to the target: from 1.0 to 1.4, the
// halfway tick sets 1.2. The card may be gone before the routine ends, so it is held by reference
// and looked up again at each use.
platform::Routine ScaleTo(platform::ElementRef card, const platform::Clock* clock, float target) {
    platform::Element* element = card.Get();
    if (element == nullptr) {
        co_return;
    }
    // Read from the card rather than assumed, so a card left while still growing shrinks from the
    // size it has reached.
    const float start = element->Scale();
    // Named locals, never temporaries, in a co_await: g++ 12 may destroy
    // temporaries of a co_await expression twice.
    std::function<void(float)> onTick = [card, start, target](float t) {
        if (platform::Element* e = card.Get()) {
            e->SetScale(start + (target - start) * t);
        }
    };
    platform::Routine timer =
        TimerHelper(*clock).Timer(BottomCardAnimationHandler::ScaleAnimationTime, onTick);
    co_await timer;
    if (platform::Element* e = card.Get()) {
        // Sets the exact target, free of any rounding in the interpolation.
        e->SetScale(target);
    }
}

}  // namespace

void BottomCardAnimationHandler::OnPointerEnter(const platform::PointerEvent&) {
    if (!mEnabled)
        return;
    MyLogger::Log(
        this, [&] { return fmt::format("OnPointerEnter - indexInBottomCards[{0}]", indexInBottomCards); });
    AnimateScaleTo(SCALE_CURRENT_CARD);
}

void BottomCardAnimationHandler::OnPointerExit(const platform::PointerEvent&) {
    if (!mEnabled)
        return;
    MyLogger::Log(this,
                  [&] { return fmt::format("OnPointerExit - indexInBottomCards[{0}]", indexInBottomCards); });
    AnimateScaleTo(SCALE_VECTOR_DEFAULT_CARD);
}

void BottomCardAnimationHandler::OnBeginDrag(const platform::PointerEvent&) {
    if (!mEnabled)
        return;
    MyLogger::Log(this,
                  [&] { return fmt::format("OnBeginDrag - indexInBottomCards[{0}]", indexInBottomCards); });
}

void BottomCardAnimationHandler::OnDrag(const platform::PointerEvent&) {
    if (!mEnabled)
        return;
    MyLogger::Log(this, [&] { return fmt::format("OnDrag - indexInBottomCards[{0}]", indexInBottomCards); });
}

void BottomCardAnimationHandler::OnEndDrag(const platform::PointerEvent&) {
    if (!mEnabled)
        return;
    MyLogger::Log(this,
                  [&] { return fmt::format("OnEndDrag - indexInBottomCards[{0}]", indexInBottomCards); });
}

void BottomCardAnimationHandler::AnimateScaleTo(float target) {
    platform::Element& card = Owner();
    // The clock comes from the stage, so a card that is on no stage keeps its scale.
    if (platform::Stage* stage = card.GetStage()) {
        card.StartRoutine(ScaleTo(card.Ref(), &stage->GetClock(), target));
    }
}

}  // namespace Game
