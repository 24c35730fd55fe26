#include "presentation/CardDragHandler.h"

#include <utility>

#include "platform/Elements.h"
#include "presentation/CardWidget.h"
#include "presentation/TableTimings.h"

namespace Playing {

void CardDragHandler::SetEnabled(bool enabled) {
    mEnabled = enabled;
    if (!enabled) {
        SendHome();
    }
}

void CardDragHandler::OnBeginDrag(const platform::PointerEvent& event) {
    platform::Element& card = Owner();
    platform::Element* layer = card.Parent();
    const std::optional<Game::Vector2> pressed =
        layer != nullptr ? layer->WorldToLocal(event.pressPosition) : std::nullopt;
    if (!Allowed() || !pressed) {
        return;  // not the player's turn, or the table covered: the card stays where it is
    }
    // The hand's resting size, whatever the press feedback has made of it so far.
    const CardPose home{card.Position(), CardWidget::FLOAT_BOTTOM_SCALE, card.GetRotation()};
    mHeld =
        Held{CardClaim::Take(card.Ref()), home, card.SiblingIndex(), card.Position() - *pressed, ++mSerial};
    card.SetAsLastSibling();
    Follow(event.position);
    card.StartRoutine(Watch(mSerial));
}

void CardDragHandler::OnDrag(const platform::PointerEvent& event) {
    Follow(event.position);
}

void CardDragHandler::OnEndDrag(const platform::PointerEvent& event) {
    if (!mHeld) {
        return;
    }
    Held held = std::move(*mHeld);
    mHeld.reset();  // the drop itself may switch this card off
    if (held.claim.Held() == nullptr) {
        return;  // another move has the card now
    }
    if (!event.cancelled && Allowed() && OnDrop) {
        // The card lies where it was let go, so a lay flies it from there.
        const std::function<bool(Game::Vector2)> drop = OnDrop;  // the drop may rebind the card
        if (drop(event.position)) {
            return;
        }
    }
    FlyHome(std::move(held));
}

void CardDragHandler::Follow(Game::Vector2 stagePoint) {
    if (!mHeld) {
        return;
    }
    platform::Element* card = mHeld->claim.Held();
    if (card == nullptr) {
        mHeld.reset();
        return;
    }
    platform::Element* layer = card->Parent();
    if (const auto local = layer != nullptr ? layer->WorldToLocal(stagePoint) : std::nullopt) {
        card->SetPosition(*local + mHeld->grab);
    }
}

void CardDragHandler::SendHome() {
    if (mHeld) {
        Held held = std::move(*mHeld);
        mHeld.reset();
        FlyHome(std::move(held));
    }
}

void CardDragHandler::FlyHome(Held held) {
    platform::Element* card = held.claim.Held();
    if (card == nullptr) {
        return;
    }
    // Back among the hand's cards as it was, unless another move has it by then.
    auto backInLine = [claim = held.claim, sibling = held.sibling] {
        if (platform::Element* element = claim.Held()) {
            element->SetSiblingIndex(sibling);
        }
    };
    if (!mTimers) {
        PlaceCard(*card, held.home);
        backInLine();
        return;
    }
    card->StartRoutine(MoveCardTo(*mTimers, held.claim, held.home, TableTimings::DRAG_RETURN, backInLine));
}

platform::Routine CardDragHandler::Watch(std::uint64_t serial) {
    while (mHeld && mHeld->serial == serial) {
        if (mHeld->claim.Held() == nullptr) {
            mHeld.reset();
            co_return;
        }
        if (!Allowed()) {
            SendHome();
            co_return;
        }
        platform::RoutineWaitAwaiter frame = platform::NextFrame();
        co_await frame;
    }
}

}  // namespace Playing
