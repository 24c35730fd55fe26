#pragma once

#include <functional>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
#include "presentation/CardWidget.h"
#include "presentation/TableTimings.h"
#include "rules/SuitPileState.h"
#include "timing/TimerHelper.h"

namespace Game {
class GameServices;
}

namespace Playing {

class CardDeck;

// One suit pile on the table: the throw sound and the move that brings a laid
// card to its place. What the pile holds (seven, lower run, higher run) is the
// table model's; the pile shows it, each card by its widget in the deck. The
// moves are routines to await; they run on whoever awaits them (the table).
class CenterSingleBunchCardsController {
public:
    static constexpr float ANIM_TIME = TableTimings::PILE_FLIGHT;
    static constexpr float CardMargin = 5.0f;

    // `timers` count on the table's time (see TableClock); `pile` is the
    // model's pile of `suit`, `deck` the table's: both outlive this pile.
    CenterSingleBunchCardsController(Game::GameServices& services, const Game::TimerHelper& timers,
                                     const TablePace& pace, const SuitPileState<Card>& pile,
                                     const CardDeck& deck, Game::Vector2 baseCardPosition,
                                     std::function<void()> actionOnFirstCardAdded);

    CardSuit TypeOfCard() const { return mPile.TypeOfCard; }
    Game::Vector2 BaseCardPosition() const { return mBaseCardPosition; }

    // Brings a card the model has just recorded on this pile as `type` to its
    // place, face up and out of touch; the routine ends once it has settled.
    platform::Routine AddCard(CardType type, CardWidget* targetCard);
    std::string ToString() const { return mPile.ToString(); }

    // Every card the model has on this pile in its place at once (a saved
    // game going on), face up and out of touch.
    void PlaceAll();

    platform::Routine RearrangeCenter7Card();
    platform::Routine RearrangeLowerCards();
    platform::Routine RearrangeHigherCards();
    std::vector<float> GetMarginForLowerCards(int TotalCards, bool isLeft) const;
    std::vector<float> GetMarginForHigherCards(int TotalCards, bool isLeft) const;

private:
    platform::Routine MoveTo(const Card& card, Game::Vector2 target, float angleZ);
    static platform::Routine SevenThen(platform::Routine move, std::function<void()> first);

    Game::GameServices& mServices;
    const Game::TimerHelper& mTimers;
    const TablePace& mPace;
    const SuitPileState<Card>& mPile;
    const CardDeck& mDeck;
    Game::Vector2 mBaseCardPosition;
    std::function<void()> mActionOnFirstCardAdded;
};

}  // namespace Playing
