#include "presentation/CardMotion.h"

namespace Playing {

namespace {

float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

platform::Routine MoveCardTo(Game::TimerHelper timers, platform::ElementRef card, CardPose to, float duration,
                             std::function<void()> done, std::optional<double> startTime, CardStart from) {
    if (platform::Element* element = card.Get()) {
        const Game::Vector2 fromPosition = from.position.value_or(element->Position());
        const float fromScale = from.scale.value_or(element->Scale());
        const platform::Rotation fromAngles = element->GetRotation();
        // A named local, never a temporary, in a co_await (g++ 12 may destroy those twice).
        platform::Routine tick = timers.TimerFrom(startTime.value_or(timers.Now()), duration, [=](float t) {
            platform::Element* moving = card.Get();
            if (moving == nullptr) {
                return;
            }
            moving->SetPosition(fromPosition + (to.position - fromPosition) * t);
            moving->SetScale(Lerp(fromScale, to.scale, t));
            if (to.rotation) {
                moving->SetRotation({Lerp(fromAngles.x, to.rotation->x, t),
                                     Lerp(fromAngles.y, to.rotation->y, t),
                                     Lerp(fromAngles.z, to.rotation->z, t)});
            }
        });
        co_await tick;
    }
    if (done) {
        done();
    }
}

}  // namespace Playing
