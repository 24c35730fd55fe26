#include "presentation/CardMotion.h"

#include "common/core/ActionExtension.h"
#include "presentation/CardWidget.h"

namespace Playing {

namespace {

float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// A move's frame holds one: when the frame goes before the move has ended (the
// routine was stopped), the card still takes its end pose.
struct EndPoseOnCut {
    CardClaim claim;
    CardPose to;
    bool ended = false;

    EndPoseOnCut(CardClaim heldClaim, CardPose pose) : claim(std::move(heldClaim)), to(pose) {}
    EndPoseOnCut(const EndPoseOnCut&) = delete;
    EndPoseOnCut& operator=(const EndPoseOnCut&) = delete;
    ~EndPoseOnCut() {
        if (platform::Element* card = ended ? nullptr : claim.Held()) {
            PlaceCard(*card, to);
        }
    }
};

}  // namespace

CardClaim CardClaim::Take(platform::ElementRef card) {
    CardClaim claim;
    claim.mCard = std::move(card);
    if (platform::Element* element = claim.mCard.Get()) {
        claim.mWidget = element->GetComponent<CardWidget>();
        if (claim.mWidget != nullptr) {
            claim.mSerial = claim.mWidget->TakeMotionClaim();
        }
    }
    return claim;
}

platform::Element* CardClaim::Held() const {
    platform::Element* element = mCard.Get();
    if (element == nullptr) {
        return nullptr;
    }
    return mWidget == nullptr || mWidget->LatestMotionClaim() == mSerial ? element : nullptr;
}

CardWidget* CardClaim::HeldWidget() const {
    return Held() != nullptr ? mWidget : nullptr;
}

void PlaceCard(platform::Element& card, const CardPose& pose) {
    card.SetPosition(pose.position);
    card.SetScale(pose.scale);
    if (pose.rotation) {
        card.SetRotation(*pose.rotation);
    }
}

namespace {

// What one move's ticks read: kept in the move's frame, which outlives its
// tick timer, so the timer's callback holds a pointer (no allocation).
struct MoveInFlight {
    CardClaim claim;
    Game::Vector2 fromPosition;
    float fromScale = 1.0f;
    platform::Rotation fromAngles;
    CardPose to;

    void Sample(float t) const {
        platform::Element* moving = claim.Held();
        if (moving == nullptr) {
            return;
        }
        moving->SetPosition(fromPosition + (to.position - fromPosition) * t);
        moving->SetScale(Lerp(fromScale, to.scale, t));
        if (to.rotation) {
            moving->SetRotation({Lerp(fromAngles.x, to.rotation->x, t), Lerp(fromAngles.y, to.rotation->y, t),
                                 Lerp(fromAngles.z, to.rotation->z, t)});
        }
    }
};

}  // namespace

platform::Routine MoveCardTo(Game::TimerHelper timers, CardClaim claim, CardPose to, float duration,
                             std::function<void()> done, std::optional<double> startTime, CardStart from) {
    if (platform::Element* element = claim.Held()) {
        EndPoseOnCut endOnCut(claim, to);
        const MoveInFlight move{claim, from.position.value_or(element->Position()),
                                from.scale.value_or(element->Scale()), element->GetRotation(), to};
        // A named local, never a temporary, in a co_await (g++ 12 may destroy those twice).
        platform::Routine tick = timers.TimerFrom(startTime.value_or(timers.Now()), duration,
                                                  [flight = &move](float t) { flight->Sample(t); });
        co_await tick;
        endOnCut.ended = true;
    } else {
        // Taken over before it began: the time is kept all the same, so the
        // sequence this move belongs to keeps its pace.
        platform::Routine wait = timers.TimerFrom(startTime.value_or(timers.Now()), duration, {});
        co_await wait;
    }
    Game::ActionExtension::Run(done);
}

}  // namespace Playing
