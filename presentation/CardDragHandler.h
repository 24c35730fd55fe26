#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
#include "presentation/CardMotion.h"
#include "timing/TimerHelper.h"

namespace Playing {

// Lets the player drag a card of the hand onto the table. While dragged the
// card follows the pointer, drawn above the other cards; let go, it is offered
// where it was dropped, and a card not laid there flies back to where it lay.
// A drag taken back (Escape, a second finger, the window's focus or size)
// sends the card back too, and so does a drag that may not go on (the turn
// passed, a dialog came over the table): it is noticed at the next frame.
// A card another move took over meanwhile (the hand laid out again) is that
// move's: the drag lets it go and moves it no more.
class CardDragHandler final : public platform::Component {
public:
    using Component::Component;

    // Asked as a drag begins and at every frame of it.
    std::function<bool()> MayDrag;
    // The card let go at a stage point: true when it was laid there (the lay moves it on).
    std::function<bool(Game::Vector2)> OnDrop;

    bool Enabled() const { return mEnabled; }
    // Off, it ignores the pointer (a card not in the player's hand); a drag under way is taken back.
    void SetEnabled(bool enabled);
    // The time the flight back counts on; until set, nothing flies and the card is put back at once.
    void SetReturnTimers(const Game::TimerHelper& timers) { mTimers = timers; }
    bool IsDragging() const { return mHeld.has_value(); }

    bool ReceivesPointer() const override { return mEnabled; }
    bool WantsDrag() const override { return mEnabled; }
    void OnBeginDrag(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;
    void OnEndDrag(const platform::PointerEvent& event) override;

private:
    // The card as the drag found it, and where on it the pointer holds it.
    struct Held {
        CardClaim claim;
        CardPose home;
        int sibling = 0;
        Game::Vector2 grab;  // the card's position less the pointer's, in its layer
        std::uint64_t serial = 0;
    };

    bool Allowed() const { return mEnabled && MayDrag && MayDrag(); }
    void Follow(Game::Vector2 stagePoint);
    // Ends the drag, the card flying back to its place while the drag still holds it.
    void SendHome();
    void FlyHome(Held held);
    platform::Routine Watch(std::uint64_t serial);

    bool mEnabled = false;
    std::optional<Held> mHeld;
    std::uint64_t mSerial = 0;
    std::optional<Game::TimerHelper> mTimers;
};

}  // namespace Playing
