#pragma once

#include <functional>
#include <vector>

#include "common/core/Vector2.h"
#include "common/timing/TimerHelper.h"
#include "platform/ElementRef.h"
#include "presentation/CardWidget.h"
#include "presentation/TableTimings.h"
#include "rules/SuitPileState.h"

namespace Game {
class GameServices;
}

namespace Playing {

// One suit pile on the table: its rule state (seven, lower run, higher run),
// the throw sound and the move that brings a laid card to its place. The
// animations run on the table controller's element.
class CenterSingleBunchCardsController {
public:
    static constexpr float ANIM_TIME = TableTimings::PILE_FLIGHT;
    static constexpr float CardMargin = 5.0f;

    // `timers` count on the table's time (see TableClock).
    CenterSingleBunchCardsController(platform::ElementRef host, Game::GameServices& services,
                                     const Game::TimerHelper& timers, const TablePace& pace, CardSuit suit,
                                     Game::Vector2 baseCardPosition,
                                     std::function<void()> actionOnFirstCardAdded);

    SuitPileState<CardWidget*>& State() { return mState; }
    const SuitPileState<CardWidget*>& State() const { return mState; }
    CardSuit TypeOfCard() const { return mState.TypeOfCard; }
    Game::Vector2 BaseCardPosition() const { return mBaseCardPosition; }

    // Lays the card on this pile as the given type; listener runs once it has settled.
    void AddCard(CardType type, CardWidget* targetCard, std::function<void()> listener);
    void ClearDataNewRound() { mState.ClearDataNewRound(); }
    std::string ToString() const { return mState.ToString(); }

    void RearrangeCenter7Card(std::function<void()> action);
    void RearrangeLowerCards(std::function<void()> action);
    void RearrangeHigherCards(std::function<void()> action);
    std::vector<float> GetMarginForLowerCards(int TotalCards, bool isLeft) const;
    std::vector<float> GetMarginForHigherCards(int TotalCards, bool isLeft) const;

private:
    void MoveTo(CardWidget* card, Game::Vector2 target, float angleZ, std::function<void()> action);

    platform::ElementRef mHost;
    Game::GameServices& mServices;
    const Game::TimerHelper& mTimers;
    const TablePace& mPace;
    SuitPileState<CardWidget*> mState;
    Game::Vector2 mBaseCardPosition;
    std::function<void()> mActionOnFirstCardAdded;
};

}  // namespace Playing
