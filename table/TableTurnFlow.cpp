/*
 * Runs the turns as a loop of messages and routines. MsgTurnToSeat gives the model the turn and
 * calls the handler, which starts TakeTurn on the table's element. A robot's turn goes straight on
 * to its move, while the player's routine ends and a tap, a drop or the pass button picks the game
 * up again. A lay then goes through AddCardToCenterBunch and CheckWinner, a pass through Passed,
 * and both come back to MsgTurnToSeat until the round ends. The model is changed first and the
 * animation follows, so MayAct turns away input that comes while cards still move.
 */
#include "table/TableTurnFlow.h"

#include <fmt/format.h>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/PlayingUserTurnIndicatorController.h"
#include "rules/RobotCardLogic.h"
#include "rules/RoundDataModel.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "table/AutoPlayer.h"
#include "table/CenterSingleBunchCardsController.h"
#include "table/HandHistoryRecorder.h"
#include "table/PlayingController.h"
#include "table/RoundLifecycle.h"
#include "table/SuitPileGeometry.h"
#include "table/TableSaver.h"
#include "table/TableStory.h"
#include "table/TableUndo.h"

namespace Playing {

using Prefs = Game::LocalDataPreferenceManager;

TableTurnFlow::TableTurnFlow(PlayingController& table) : mTable(table), mHands(table) {}

void TableTurnFlow::InitEventMessageHandler() {
    playingEventMessageHandler = [this](const EventMessage* message) {
        if (message == nullptr) {
            Game::MyLogger::Log(&mTable, "MessageHandler => NULL MESSAGE RECIEVED");
            return;
        }
        Game::MyLogger::Log(&mTable, [message] { return "MessageHandler => " + message->ToString(); });
        if (message->eventCode != PlayingEventCodes::HANDLE_USER_TURN) {
            return;
        }
        ShowTurnOf(message->obj);
        // The routine takes the seat by value: the message is a local of MsgTurnToSeat and may be
        // gone before the routine ends.
        mTable.Owner().StartRoutine(TakeTurn(message->obj));
    };
    if (platform::Button* pass = mTable.PassButton()) {
        // Old listeners go first, so that setting up twice does not make one press run the action
        // twice.
        pass->RemoveAllListeners();
        pass->AddListener([this] {
            mTable.PlayClick();
            PlayingController::LogAnalyticsEvent({{"event", "PASSED CLICKED"}});
            DoOnButtonPassClicked();
        });
    }
}

void TableTurnFlow::WatchTurnMessages(std::function<void(const EventMessage&)> watcher) {
    mWatchers.push_back(std::move(watcher));
}

platform::Routine TableTurnFlow::TakeTurn(SeatIndex seat) {
    if (seat == SeatIndex::BottomSeatIndex) {
        // The undo state is taken before the layout and before HandleBottomTurn opens the turn, so
        // a restored table can go through the whole turn again.
        mTable.Undo().OnPlayerTurnMessage();
    } else if (mTable.TurnIndicator() != nullptr) {
        mTable.TurnIndicator()->Hide();
    }
    platform::Routine layout = mHands.HandLayout(seat);
    if (!layout.IsValid()) {
        co_return;
    }
    co_await layout;
    if (seat == SeatIndex::BottomSeatIndex) {
        if (TableHands::HintsSwitchedOn()) {
            platform::Routine lift = mHands.BottomHintLift();
            if (!lift.IsValid()) {
                co_return;
            }
            co_await lift;
        }
        // Reached only after the hand, and the hint lift if it is on, has settled; the model's
        // turn is opened there, not when the message arrives.
        HandleBottomTurn();
        co_return;  // the player's tap or pass goes on from here
    }
    platform::Routine move = HandleRobotTurn(seat);
    co_await move;
}

void TableTurnFlow::ShowTurnOf(SeatIndex seat) {
    for (const auto& panel : mTable.UserPanels()) {
        // Runs over every panel, so marking one seat also unmarks the seat before it. Only the
        // seat whose turn begins loses its last action; the others keep theirs in view.
        panel.data->SetTurnMarker(panel.seatIndex == seat);
        if (panel.seatIndex == seat) {
            panel.data->ClearLastAction();
        }
    }
}

void TableTurnFlow::RecordPass(SeatIndex seat) {
    mTable.Recorder().RecordPass(mTable.Services().Round().GetCurrentRound(), seat);
}

void TableTurnFlow::MarkLastAction(const MoveResult& move) {
    // The story is told before the save and the panel marks. A refused move passes through here
    // without being saved or marked.
    mTable.Story().OnMove(move);
    if (move.accepted && mTable.Model().IsPlaying()) {
        mTable.Saver().SaveNow();  // a round's end is kept once it is scored
    }
    UserPanelController* panel = move.accepted ? mTable.mUserList(move.seat) : nullptr;
    if (panel == nullptr) {
        return;
    }
    // A move without a card is a pass, so the same result type serves both.
    if (move.card) {
        panel->MarkLastPlay(mTable.WidgetOf(*move.card));
    } else {
        panel->MarkPassed();
    }
}

void TableTurnFlow::MsgTurnToSeat(SeatIndex seat) {
    // The model gets the turn before anyone is told, so watchers and the handler already find this
    // seat as the one to act.
    mTable.Model().GiveTurnTo(seat);
    const EventMessage message{PlayingEventCodes::HANDLE_USER_TURN, seat};
    // Loops over a copy, so a watcher that adds another one during the call does not invalidate
    // the loop; the new one hears the next message.
    for (const auto& watcher : std::vector(mWatchers)) {
        watcher(message);
    }
    Game::ActionExtension::Run(playingEventMessageHandler, &message);
}

void TableTurnFlow::MakeFirstCardTurn() {
    Game::MyLogger::Log(&mTable, "MakeFirstCardTurn");
    const SeatIndex opener = mTable.Model().SeatToAct();
    PlayingController::LogAnalyticsEvent(
        {{"event", "First Turn Started"}, {"seat", SeatIndexExtension::GetName(opener)}});
    MsgTurnToSeat(opener);
}

platform::Routine TableTurnFlow::HandleRobotTurn(SeatIndex seat) {
    UserPanelController* panel = mTable.mUserList(seat);
    if (panel == nullptr) {
        co_return;
    }
    mTable.Model().OpenTurn();
    // No choice means the robot passes. With a choice, the model takes the card before the flight
    // starts, and AddCardToCenterBunch ends in CheckWinner, which passes the turn on.
    if (const std::optional<Card> choice = mTable.ChoiceFor(seat)) {
        const MoveResult laid = mTable.Model().Lay(seat, *choice);
        MarkLastAction(laid);
        panel->SetPointsOnView();
        platform::Routine settle = AddCardToCenterBunch(seat, laid);
        co_await settle;
        co_return;
    }
    // A pass takes no card from the hand, so this branch goes on to the next seat through Passed
    // and does not call CheckWinner.
    const MoveResult passed = mTable.Model().Pass(seat);
    MarkLastAction(passed);
    RecordPass(seat);
    platform::Routine pass = Passed(seat, passed);
    co_await pass;
}

void TableTurnFlow::HandleBottomTurn() {
    mTable.Model().OpenTurn();
    // True when the model finds no card for the player. It becomes setActive below: the pass
    // button shows only when there is nothing to lay.
    const bool nothingToLay = !mTable.Model().BestCard(SeatIndex::BottomSeatIndex).has_value();
    HandleButtonPass(nothingToLay, true);
    // HandleButtonPass may already have passed for the player, so MayAct is asked again here and
    // once more before the autoplayer is called. Without that, a finished turn would be kept for
    // undo or played twice.
    if (mTable.Model().MayAct(SeatIndex::BottomSeatIndex)) {
        mTable.Undo().OnPlayerWaits();  // not passed for the player: a turn that can be played again
    }
    if (AutoPlayer* autoplayer = mTable.AutoPlay();
        autoplayer && mTable.Model().MayAct(SeatIndex::BottomSeatIndex)) {
        autoplayer->OnBottomTurn();
    }
}

void TableTurnFlow::HandleButtonPass(bool setActive, bool showTurnNotification) {
    // With auto-pass on, the turn is passed here and the button, sound and indicator below are
    // skipped. DoOnButtonPassClicked calls back with setActive false, which cannot enter this
    // branch again, so the recursion stops after one step.
    if (setActive && Prefs::GetBool(Prefs::KeyAutoPass, Prefs::default_AutoPass)) {
        if (mTable.Snackbar() != nullptr) {
            mTable.Snackbar()->Show("Auto passed the Turn. You have no matching cards.");
        }
        DoOnButtonPassClicked();
        return;
    }
    if (platform::Button* pass = mTable.PassButton()) {
        pass->SetInteractable(setActive);
        pass->Owner().SetActive(setActive);
    }
    const std::string notice = setActive ? "No matching card." : "Your turn";
    if (showTurnNotification) {
        mTable.Services().Sounds().VibrateDevice();
        mTable.Services().Sounds().PlaySound(Game::Sounds::ESound::PlayerTurn);
        if (mTable.TurnIndicator() != nullptr) {
            mTable.TurnIndicator()->Show(notice);
        }
    }
}

void TableTurnFlow::DoOnButtonPassClicked() {
    // Both the button and auto-pass come through here. Once a pass is accepted the turn is no
    // longer the player's, so a second press during the bubble does nothing.
    if (!mTable.Model().MayAct(SeatIndex::BottomSeatIndex)) {
        return;
    }
    const MoveResult passed = mTable.Model().Pass(SeatIndex::BottomSeatIndex);
    if (!passed.accepted) {
        Game::MyLogger::LogWarning(&mTable, "Pass refused: the hand has a card to lay");
        return;
    }
    // Hides the pass button without a new notice. Undo is refreshed after the model's pass, so its
    // button fades while the others play.
    HandleButtonPass(false, false);
    mTable.Undo().Refresh();
    mHands.RearrangeBottomUserCards(false, {});
    RecordPass(SeatIndex::BottomSeatIndex);
    MarkLastAction(passed);
    mTable.Owner().StartRoutine(Passed(SeatIndex::BottomSeatIndex, passed));
}

// The move is taken by value because DoOnButtonPassClicked starts this routine and returns, while
// move.next is still needed after the bubble.
platform::Routine TableTurnFlow::Passed(SeatIndex seat, MoveResult move) {
    UserPanelController* panel = mTable.mUserList(seat);
    if (panel == nullptr) {
        co_return;
    }
    platform::Routine bubble = panel->ChatView("PASS");
    co_await bubble;
    MsgTurnToSeat(move.next);
}

void TableTurnFlow::BindCardTaps() {
    for (const auto& panel : mTable.UserPanels()) {
        panel.data->OnDoubleClicked = [this](CardWidget* card, int index) { UserThrowCard(card, index); };
        panel.data->MayDragCards = [this] { return MayDragCards(); };
        // The drop returns whether the card was laid, so the panel can tell a lay from a card that
        // must go back; the double tap ignores that result.
        panel.data->OnCardDropped = [this](CardWidget* card, Game::Vector2 point) {
            return UserDropCard(card, point);
        };
    }
}

bool TableTurnFlow::MayDragCards() const {
    return mTable.Model().MayAct(SeatIndex::BottomSeatIndex) && !mTable.Clock().IsPaused();
}

bool TableTurnFlow::UserDropCard(CardWidget* card, Game::Vector2 stagePoint) {
    platform::Element* layer = card != nullptr ? card->Element().Parent() : nullptr;
    // The stage point is turned into the coordinates of the card's own parent, where it is
    // compared with the piles. A null card or one without a parent gives no point, and the drop is
    // declined below.
    const std::optional<Game::Vector2> point =
        layer != nullptr ? layer->WorldToLocal(stagePoint) : std::nullopt;
    std::vector<Game::Vector2> bases;
    for (CardSuit suit : {CardSuit::SPADE, CardSuit::HEART, CardSuit::DIAMOND, CardSuit::CLUB}) {
        if (const CenterSingleBunchCardsController* pile = mTable.PileFor(suit)) {
            bases.push_back(pile->BaseCardPosition());
        }
    }
    // One area is made from all the pile bases, so a card may be let go over any pile;
    // AddCardToCenterBunch picks the pile by the card's suit.
    const SuitPileGeometry::Area piles = SuitPileGeometry::AreaOf(
        bases, CardWidget::GetCardSizeForGivenResolution(), CardWidget::CENTER_CARD_SCALE);
    if (!point || bases.empty() || !piles.Contains(*point)) {
        return false;  // let go elsewhere: the card goes back, and nothing is said
    }
    // The index is not used by UserThrowCard, so -1 only fills the place.
    return UserThrowCard(card, -1);
}

bool TableTurnFlow::UserThrowCard(CardWidget* targetCard, int /*index*/) {
    Game::MyLogger::LogError(&mTable, "UserThrowCard");
    // Read before Lay, since an accepted card changes the model and the opening would no longer
    // show.
    const bool opening = mTable.Model().IsOpening();
    // The model judges the tap once: whose turn, whether the card is held, and the rule.
    const MoveResult laid = targetCard != nullptr && mTable.Model().MayAct(SeatIndex::BottomSeatIndex)
                                ? mTable.Model().Lay(SeatIndex::BottomSeatIndex, targetCard->Value())
                                : MoveResult{};
    std::string message;
    if (laid.accepted) {
        if (!opening) {
            Game::MyLogger::LogError(&mTable, "ResultCard -" + laid.card->ToString());
        }
        MarkLastAction(laid);
        mTable.Undo().Refresh();
        if (UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex)) {
            bottom->SetPointsOnView();
        }
        // The model already holds the card as laid, so true is returned at once while the flight
        // and the next turn go on in the routine.
        mTable.Owner().StartRoutine(AddCardToCenterBunch(SeatIndex::BottomSeatIndex, laid));
        return true;
    } else if (laid.refusal == MoveRefusal::OPENING_NEEDS_SEVEN_OF_HEARTS) {
        message = "You must have to throw card Heart of 7.";
    } else if (laid.refusal == MoveRefusal::NOT_PLAYABLE) {
        Game::MyLogger::LogError(&mTable, "ResultCard -NULL");
        Game::MyLogger::LogError(&mTable, "Wrong Card Clicked.");
        message = "You must throw valid card.";
    } else {
        Game::MyLogger::LogError(&mTable, "Not Your.");
        message = "It's not your turn. Please wait for turn!";
    }
    if (!message.empty()) {
        if (mTable.Snackbar() != nullptr) {
            mTable.Snackbar()->Show(message);
        }
        mTable.Services().Sounds().VibrateDevice();
    }
    return false;
}

// The move is a copy, as the caller's result may be gone while the card is still flying. The order
// matters: the flight is awaited first, then the hand closes up, and only then does CheckWinner
// pass the turn.
platform::Routine TableTurnFlow::AddCardToCenterBunch(SeatIndex seat, MoveResult move) {
    if (mTable.TurnIndicator() != nullptr) {
        mTable.TurnIndicator()->Hide();
    }
    CardWidget* card = move.accepted && move.card ? mTable.WidgetOf(*move.card) : nullptr;
    if (card != nullptr) {
        mTable.Recorder().RecordPlay(mTable.Services().Round().GetCurrentRound(), seat,
                                     move.card->ToString());
        // The card leaves the hand, so its hint colour and keyboard focus are taken off before it
        // flies to the pile.
        card->ClearColorFilter();
        card->SetKeyboardFocus(false);
        if (CenterSingleBunchCardsController* pile = mTable.PileFor(card->Suit)) {
            platform::Routine flight = pile->AddCard(move.type, card);
            co_await flight;
        }
    }
    platform::Routine layout = mHands.HandLayout(seat);
    if (!layout.IsValid()) {
        co_return;
    }
    co_await layout;
    CheckWinner();
}

void TableTurnFlow::CheckWinner() {
    if (mTable.TurnIndicator() != nullptr) {
        mTable.TurnIndicator()->Hide();
    }
    Game::MyLogger::Log(&mTable, "CheckWinner");
    if (!mTable.Model().IsPlaying()) {
        mTable.Undo().Clear();  // a round that ended stays ended
        // Marks the player's seat only to unmark it just below: together the calls leave no seat
        // marked and clear the player's last action, while the robots' last actions stay in view.
        ShowTurnOf(SeatIndex::BottomSeatIndex);
        if (UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex)) {
            bottom->SetTurnMarker(false);
        }
        RoundLifecycle& rounds = mTable.Rounds();
        rounds.RearrangeAllRobotCardsOnGameEnd([&rounds] { rounds.HandleWinner(); });
        return;
    }
    MsgTurnToSeat(mTable.Model().SeatToAct());
}

}  // namespace Playing
