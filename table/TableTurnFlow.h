#pragma once

#include <functional>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Routines.h"
#include "rules/SeatIndex.h"
#include "rules/TableModel.h"
#include "table/EventMessage.h"
#include "table/TableHands.h"

namespace Playing {

class CardWidget;
class PlayingController;

// The table's turn engine: the turn message, a robot's turn and the player's,
// passing, laying a card, and the check for a finished round. A turn is one
// routine on the table's element: the seat's hand is laid out (the player's
// lit), the robot moves or the player is let act, the laid card flies to its
// pile, the hand closes up, and the next seat is told. The model judges every
// move once; this class plays out what it answered.
class TableTurnFlow {
public:
    explicit TableTurnFlow(PlayingController& table);

    // The turn-message handler and the pass button's action.
    void InitEventMessageHandler();
    // Tells the seat its turn (model and message).
    void MsgTurnToSeat(SeatIndex seat);
    // The opening turn, once the deal is laid out: to the holder of the seven of hearts.
    void MakeFirstCardTurn();
    void HandleBottomTurn();
    // The robot's move, played out: the card laid and settled, or its pass.
    platform::Routine HandleRobotTurn(SeatIndex seat);
    void HandleButtonPass(bool setActive, bool showTurnNotification);
    void DoOnButtonPassClicked();
    // Every seat panel's double tap goes to UserThrowCard (the panels raise
    // it for the player's hand only), and so does a card dragged onto the piles.
    void BindCardTaps();
    // A double tap (or Enter) on a card of the player's hand; true when it was laid.
    bool UserThrowCard(CardWidget* targetCard, int index);
    // Whether the player may drag a card now: their turn, and nothing covers the table.
    bool MayDragCards() const;
    // A card of the player's hand let go at a stage point: over the piles it
    // is offered as a double tap offers it; true when it was laid.
    bool UserDropCard(CardWidget* card, Game::Vector2 stagePoint);
    // A move the model accepted, played out: the laid card (if any) is
    // recorded and flies to its pile, the seat's hand closes up, then CheckWinner.
    platform::Routine AddCardToCenterBunch(SeatIndex seat, MoveResult move);
    void CheckWinner();

    // The seats' hands: their layout and the player's hints.
    TableHands& Hands() { return mHands; }

    // Told of every turn message before the table acts on it (a watcher of
    // the turns, such as a test, counts or checks them there).
    void WatchTurnMessages(std::function<void(const EventMessage&)> watcher);

private:
    // A seat's turn from its turn message: its hand laid out (the player's
    // lit), then the robot's move or the player's wait for input.
    platform::Routine TakeTurn(SeatIndex seat);
    // An accepted pass: the seat's "PASS" bubble, then the next seat's turn.
    platform::Routine Passed(SeatIndex seat, MoveResult move);
    void ShowTurnOf(SeatIndex seat);
    // Keeps what the seat of an accepted move did in view until its next turn.
    void MarkLastAction(const MoveResult& move);
    void RecordPass(SeatIndex seat);

    PlayingController& mTable;
    std::function<void(const EventMessage*)> playingEventMessageHandler;
    std::vector<std::function<void(const EventMessage&)>> mWatchers;
    TableHands mHands;
};

}  // namespace Playing
