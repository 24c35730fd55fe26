/*
 * Lays out the pile of one suit: it flies a newly added card to its place, or puts the whole pile
 * in place at once. It reads the pile and does not change it, so a card must already be in the
 * pile when AddCard is called; the last card of a run is taken for the new one. AddCard prepares
 * the card's widget and picks the move by card type. Flights and direct placing take their
 * positions from the same margin methods, so both end on the same spots.
 */
#include "table/CenterSingleBunchCardsController.h"

#include <fmt/format.h>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "common/core/PrintDataExtension.h"
#include "platform/Elements.h"
#include "presentation/CardDeck.h"
#include "presentation/CardMotion.h"
#include "presentation/GameServices.h"
#include "presentation/HandMoves.h"
#include "settings/MySoundManager.h"
#include "table/SuitPileGeometry.h"
#include "timing/TimerHelper.h"

namespace Playing {

namespace {

Game::Vector2 CardSize() {
    return CardWidget::GetCardSizeForGivenResolution();
}

}  // namespace

CenterSingleBunchCardsController::CenterSingleBunchCardsController(
    Game::GameServices& services, const Game::TimerHelper& timers, const TablePace& pace,
    const SuitPileState<Card>& pile, const CardDeck& deck, Game::Vector2 baseCardPosition,
    std::function<void()> actionOnFirstCardAdded)
    : mServices(services),
      mTimers(timers),
      mPace(pace),
      mPile(pile),
      mDeck(deck),
      mBaseCardPosition(baseCardPosition),
      mActionOnFirstCardAdded(std::move(actionOnFirstCardAdded)) {}

// This is a plain function that returns a routine: the sound and the changes to the widget happen
// during the call, and the flight is left to the returned routine.
platform::Routine CenterSingleBunchCardsController::AddCard(CardType type, CardWidget* targetCard) {
    Game::MyLogger::Log(this, [&] {
        return fmt::format("AddCard-{0},targetCard-{1}", CardsExtension::GetCardTypeName(type),
                           CardText(targetCard));
    });
    mServices.Sounds().PlaySound(Game::Sounds::ESound::CardThrow);
    // A null targetCard skips just the preparation. The moves below find their widget through the
    // pile's own card, not through this pointer.
    if (targetCard != nullptr) {
        targetCard->ShowFrontPanel();
        targetCard->SetBottomAnimationListener(-1, false);
        targetCard->Element().SetAsLastSibling();
    }
    switch (type) {
        case CardType::HIGHER_CARD:
            return RearrangeHigherCards();
        case CardType::LOWER_CARD:
            return RearrangeLowerCards();
        case CardType::SEVENTH_CARD:
            // The seven alone gets the first-card action, run after its flight; the higher and
            // lower cards return their move as it is.
            return SevenThen(RearrangeCenter7Card(), mActionOnFirstCardAdded);
    }
    // Reached for a value without a case above; the caller then gets an empty routine.
    return {};
}

// Both parameters are taken by value, because the coroutine goes on after AddCard has returned;
// references to AddCard's temporaries would dangle by then.
platform::Routine CenterSingleBunchCardsController::SevenThen(platform::Routine move,
                                                              std::function<void()> first) {
    co_await move;
    Game::ActionExtension::Run(first);
}

platform::Routine CenterSingleBunchCardsController::MoveTo(const Card& card, Game::Vector2 target,
                                                           float angleZ) {
    CardWidget* widget = mDeck.WidgetOf(card);
    // A card without a widget still yields a routine, so callers need no special case for it.
    if (widget == nullptr) {
        return NoMove();
    }
    // The claim on the card and the paced duration are both worked out during this call, before
    // the returned routine is awaited.
    return MoveCardTo(mTimers, CardClaim::Take(widget->Element().Ref()),
                      {target, CardWidget::FLOAT_CENTER_CARD_SCALE, platform::Rotation{0.0f, 0.0f, angleZ}},
                      mPace.Paced(ANIM_TIME));
}

void CenterSingleBunchCardsController::PlaceAll() {
    // Without the seven nothing is placed and the first-card action does not run. The check also
    // guards the dereference of Center7Card below.
    if (!mPile.HasSeven()) {
        return;
    }
    const auto place = [this](const Card& card, Game::Vector2 at, float angleZ) {
        if (CardWidget* widget = mDeck.WidgetOf(card)) {
            widget->ShowFrontPanel();
            widget->SetBottomAnimationListener(-1, false);
            // Each card goes to the end of its siblings, so the order of the calls below sets the
            // final order: the seven, then the lower run, then the higher run.
            widget->Element().SetAsLastSibling();
            // The same scale and rotation as the target in MoveTo, but set directly, with no
            // routine to await.
            PlaceCard(widget->Element(),
                      {at, CardWidget::FLOAT_CENTER_CARD_SCALE, platform::Rotation{0.0f, 0.0f, angleZ}});
        }
    };
    place(*mPile.Center7Card, mBaseCardPosition, SuitPileGeometry::CENTER_CARD_ROTATION);
    // Each card where its own flight took it: the run as long as it was then.
    for (std::size_t i = 0; i < mPile.LowerCards.size(); ++i) {
        // Three lower cards ask for runs of 1, 2 and 3 and take the last position of each, as
        // RearrangeLowerCards did when each card was the newest. Asking once for a run of 3 would
        // match only if positions did not depend on the run's length.
        const int n = static_cast<int>(i) + 1;
        place(mPile.LowerCards[i],
              {GetMarginForLowerCards(n, true).back(), GetMarginForLowerCards(n, false).back()}, 0.0f);
    }
    for (std::size_t i = 0; i < mPile.HigherCards.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        place(mPile.HigherCards[i],
              {GetMarginForHigherCards(n, true).back(), GetMarginForHigherCards(n, false).back()}, 0.0f);
    }
    // Run here as well, since no flight of the seven takes place that would run it through
    // SevenThen.
    Game::ActionExtension::Run(mActionOnFirstCardAdded);
}

platform::Routine CenterSingleBunchCardsController::RearrangeCenter7Card() {
    Game::MyLogger::Log(this, "RearrangeCenter7Card");
    if (!mPile.HasSeven()) {
        return NoMove();
    }
    return MoveTo(*mPile.Center7Card, mBaseCardPosition, SuitPileGeometry::CENTER_CARD_ROTATION);
}

// Moves the newest lower card alone; those already lying there keep the places they were given
// when the run was shorter.
platform::Routine CenterSingleBunchCardsController::RearrangeLowerCards() {
    Game::MyLogger::Log(this, "RearrangeLowerCards");
    // Calling back() on an empty vector is undefined, so an empty run has to leave here.
    if (mPile.LowerCards.empty()) {
        return NoMove();
    }
    const int n = static_cast<int>(mPile.LowerCards.size());
    const auto xs = GetMarginForLowerCards(n, true);
    const auto ys = GetMarginForLowerCards(n, false);
    return MoveTo(mPile.LowerCards.back(), {xs.back(), ys.back()}, 0.0f);
}

// The counterpart of RearrangeLowerCards for the other run: the last higher card flies to the last
// position for the current length.
platform::Routine CenterSingleBunchCardsController::RearrangeHigherCards() {
    Game::MyLogger::Log(this, "RearrangeHigherCards");
    if (mPile.HigherCards.empty()) {
        return NoMove();
    }
    const int n = static_cast<int>(mPile.HigherCards.size());
    const auto xs = GetMarginForHigherCards(n, true);
    const auto ys = GetMarginForHigherCards(n, false);
    return MoveTo(mPile.HigherCards.back(), {xs.back(), ys.back()}, 0.0f);
}

// isLeft chooses the axis: callers pass true for the x positions and false for the y positions.
// They read the last entry, so TotalCards has to be at least 1; the callers here ensure it by an
// empty check or by counting from i + 1.
std::vector<float> CenterSingleBunchCardsController::GetMarginForLowerCards(int TotalCards,
                                                                            bool isLeft) const {
    Game::MyLogger::Log(this, [&] {
        return fmt::format("GetMarginForLowerCards() called with: TotalCards = [{0}], isLeft = [{1}]",
                           TotalCards, isLeft ? "True" : "False");
    });
    auto positions =
        SuitPileGeometry::GetMarginForLowerCards(mBaseCardPosition, CardSize(), TotalCards, isLeft);
    Game::MyLogger::Log(this, [&] {
        return "GetMarginForLowerCards: tempPos=>" + Game::PrintDataExtension::GetFormatedString(positions);
    });
    return positions;
}

// The same axis rule and the same need for at least one card as in GetMarginForLowerCards, with
// the positions of the higher run.
std::vector<float> CenterSingleBunchCardsController::GetMarginForHigherCards(int TotalCards,
                                                                             bool isLeft) const {
    Game::MyLogger::Log(this, [&] {
        return fmt::format("GetMarginForHigherCards() called with: TotalCards = [{0}], isLeft = [{1} ]",
                           TotalCards, isLeft ? "True" : "False");
    });
    auto positions =
        SuitPileGeometry::GetMarginForHigherCards(mBaseCardPosition, CardSize(), TotalCards, isLeft);
    Game::MyLogger::Log(this, [&] {
        return "GetMarginForHigherCards: tempPos=>" + Game::PrintDataExtension::GetFormatedString(positions);
    });
    return positions;
}

}  // namespace Playing
