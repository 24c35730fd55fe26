// The turn engine of PlayingController: turn messages, robot and human turns,
// passing, laying a card and the check for a finished round. A turn is one
// routine: the seat's hand is laid out, the robot moves (or the player is
// let act), the laid card flies to its pile, the hand closes up, and the next
// seat is told; the model judges every move once.
#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "presentation/CardPositionHelper.h"
#include "presentation/GameServices.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/PlayingUserTurnIndicatorController.h"
#include "rules/RobotCardLogic.h"
#include "rules/RoundDataModel.h"
#include "settings/ColorManger.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "table/AutoPlayer.h"
#include "table/CenterSingleBunchCardsController.h"
#include "table/HandHistoryRecorder.h"
#include "table/PlayingController.h"
#include "table/TableStory.h"

namespace Playing {

namespace {

using Prefs = Game::LocalDataPreferenceManager;

// Read from the preferences at each call instead of being kept, so a switch changed during the
// game counts from the next question on.
bool ShowHintsOn() {
    return Prefs::GetBool(Prefs::KeyShowHints, Prefs::default_ShowHints);
}

}  // namespace

// Installs the handler that MsgTurnToSeat calls directly, and wires the pass button. Messages with
// other codes are logged and dropped.
void PlayingController::InitEventMessageHandler() {
    playingEventMessageHandler = [this](const EventMessage* message) {
        if (message == nullptr) {
            Game::MyLogger::Log(this, "MessageHandler => NULL MESSAGE RECIEVED");
            return;
        }
        Game::MyLogger::Log(this, [message] { return "MessageHandler => " + message->ToString(); });
        if (message->eventCode != PlayingEventCodes::HANDLE_USER_TURN) {
            return;
        }
        // The marker moves before the routine is started, so the table already points at the new
        // seat while its hand is being laid out.
        ShowTurnOf(message->obj);
        Owner().StartRoutine(TakeTurn(message->obj));
    };
    if (mButtonPass != nullptr) {
        // Clearing first keeps a second call of this method from leaving two listeners, which
        // would run the pass twice for one tap.
        mButtonPass->RemoveAllListeners();
        mButtonPass->AddListener([this] {
            PlayClick();
            LogAnalyticsEvent({{"event", "PASSED CLICKED"}});
            DoOnButtonPassClicked();
        });
    }
}

// A robot's turn runs to its end inside this routine, including the message to the next seat. The
// player's turn leaves it early: after HandleBottomTurn nothing waits here, and UserThrowCard or
// DoOnButtonPassClicked starts the routine that carries on.
platform::Routine PlayingController::TakeTurn(SeatIndex seat) {
    if (seat != SeatIndex::BottomSeatIndex && mTurnIndicator != nullptr) {
        mTurnIndicator->Hide();
    }
    platform::Routine layout = HandLayout(seat);
    // HandLayout gives an empty routine for a seat without a panel. It must not be awaited, so the
    // turn stops here.
    if (!layout.IsValid()) {
        co_return;
    }
    co_await layout;
    if (seat == SeatIndex::BottomSeatIndex) {
        if (ShowHintsOn()) {
            platform::Routine lift = BottomHintLift();
            if (!lift.IsValid()) {
                co_return;
            }
            co_await lift;
        }
        HandleBottomTurn();
        co_return;  // the player's tap or pass goes on from here
    }
    platform::Routine move = HandleRobotTurn(seat);
    co_await move;
}

// Switches the marker on for the given seat and off for the others in one pass. The seat about to
// act also loses the mark of its previous card or pass, while the other seats keep theirs.
void PlayingController::ShowTurnOf(SeatIndex seat) {
    for (const auto& panel : UserPanels) {
        panel.data->SetTurnMarker(panel.seatIndex == seat);
        if (panel.seatIndex == seat) {
            panel.data->ClearLastAction();
        }
    }
}

// The story is told of the move whether or not it was accepted; the panel is marked for accepted
// moves alone. An accepted move without a card is a pass.
void PlayingController::MarkLastAction(const MoveResult& move) {
    mStory->OnMove(move);
    UserPanelController* panel = move.accepted ? mUserList(move.seat) : nullptr;
    if (panel == nullptr) {
        return;
    }
    if (move.card) {
        panel->MarkLastPlay(WidgetOf(*move.card));
    } else {
        panel->MarkPassed();
    }
}

void PlayingController::MsgTurnToSeat(SeatIndex seat) {
    // The model has to know whose turn it is before the handler runs, since the turn started there
    // asks the model what the seat may do.
    mModel.GiveTurnTo(seat);
    if (playingEventMessageHandler) {
        // The message lives on the stack for the length of this call. The handler therefore copies
        // the seat out of it and must not keep the pointer for its routine.
        const EventMessage message{PlayingEventCodes::HANDLE_USER_TURN, seat};
        playingEventMessageHandler(&message);
    }
}

// The opening seat comes from the model, so no seat is fixed here; from this call on, the turns
// hand over to one another.
void PlayingController::MakeFirstCardTurn() {
    Game::MyLogger::Log(this, "MakeFirstCardTurn");
    const SeatIndex opener = mModel.SeatToAct();
    LogAnalyticsEvent({{"event", "First Turn Started"}, {"seat", SeatIndexExtension::GetName(opener)}});
    MsgTurnToSeat(opener);
}

// Gives null for a seat without a panel, and callers have to check for it.
UserPanelController* PlayingController::mUserList(SeatIndex seat) const {
    for (const auto& panel : UserPanels) {
        if (panel.seatIndex == seat) {
            return panel.data;
        }
    }
    return nullptr;
}

Game::Vector2 PlayingController::MarkerOf(SeatIndex seat) const {
    UserPanelController* panel = mUserList(seat);
    platform::Element* marker = panel ? panel->Owner().FindDescendant("baseCardPosition") : nullptr;
    return marker ? marker->Position() : Game::Vector2{};
}

// Computed from the number of cards the panel holds at the moment of the call, so ask again after
// a card has left the hand. The two helpers take the marker and the card size in opposite order.
std::vector<Game::Vector2> PlayingController::HandSlots(SeatIndex seat) const {
    UserPanelController* panel = mUserList(seat);
    if (panel == nullptr) {
        return {};
    }
    if (seat == SeatIndex::BottomSeatIndex) {
        return mPositions->GetBottomUserCardsPosition(CardSize, MarkerOf(seat), panel->TotalCards());
    }
    return mPositions->GetRobotUserCardPositions(MarkerOf(seat), RobotCardSize, panel->TotalCards());
}

// Besides logging, this plays the dealing sound on a first layout, provided the seat has a panel.
void PlayingController::LogHandLayout(SeatIndex seat, bool firstTime) {
    if (seat == SeatIndex::BottomSeatIndex) {
        Game::MyLogger::Log(this, "RearrangeBottomUserCards");
    } else {
        Game::MyLogger::Log(
            this, [seat] { return "RearrangeRobotCards => seat" + SeatIndexExtension::GetName(seat); });
    }
    if (firstTime && mUserList(seat) != nullptr) {
        mServices.Sounds().PlaySound(Game::Sounds::ESound::CardDistribute, 2);
    }
}

// The action is handed to the panel's layout. Without a bottom panel it is dropped and not run.
void PlayingController::RearrangeBottomUserCards(bool IsFirstTime, std::function<void()> action) {
    LogHandLayout(SeatIndex::BottomSeatIndex, IsFirstTime);
    if (UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex)) {
        bottom->RearrangeCards(HandSlots(SeatIndex::BottomSeatIndex), std::move(action), IsFirstTime);
    }
}

void PlayingController::RearrangeRobotCards(SeatIndex seat, std::function<void()> action,
                                            bool newIsFirstTime) {
    LogHandLayout(seat, newIsFirstTime);
    if (UserPanelController* panel = mUserList(seat)) {
        panel->RearrangeCards(HandSlots(seat), std::move(action), newIsFirstTime);
    }
}

// The awaitable counterpart of the two Rearrange methods, for use inside a turn. Test IsValid
// before awaiting the result, because a seat without a panel yields an empty routine.
platform::Routine PlayingController::HandLayout(SeatIndex seat) {
    LogHandLayout(seat, false);
    UserPanelController* panel = mUserList(seat);
    return panel != nullptr ? panel->Rearrange(HandSlots(seat), false) : platform::Routine();
}

void PlayingController::RearrangeBottomUserHintCards(std::function<void()> action) {
    Game::MyLogger::Log(this, "RearrangeBottomUserHintCards");
    if (UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex)) {
        bottom->RearrangeHintCards(HandSlots(SeatIndex::BottomSeatIndex), mModel.Table(), std::move(action),
                                   false);
    }
}

platform::Routine PlayingController::BottomHintLift() {
    Game::MyLogger::Log(this, "RearrangeBottomUserHintCards");
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    return bottom != nullptr ? bottom->LiftHints(HandSlots(SeatIndex::BottomSeatIndex), mModel.Table(), false)
                             : platform::Routine();
}

// Applies a change of the hint switch in the middle of the player's own turn. Both SeatToAct and
// TurnSeat must name the bottom seat; in any other state nothing is touched here.
void PlayingController::ApplyShowHints(bool show) {
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    // Until the player's turn has come, the turn itself reads the switch.
    if (bottom == nullptr || !mModel.IsPlaying() || mModel.SeatToAct() != SeatIndex::BottomSeatIndex ||
        mModel.TurnSeat() != SeatIndex::BottomSeatIndex) {
        return;
    }
    // The tint changes now, even under the menu; the lift (or its undoing)
    // moves on the table's time, so it plays once the menu is closed.
    const std::vector<CardWidget*> hand = bottom->Cards();
    // Old tints go first in both directions, so switching off leaves none behind and switching on
    // marks just the cards that match now.
    for (CardWidget* card : hand) {
        card->ClearColorFilter();
    }
    if (!show) {
        RearrangeBottomUserCards(false, {});
        return;
    }
    // The hints are indices into the very vector passed in, so hand must not be reordered or
    // refetched between this call and the lookup.
    for (int index : RobotCardLogic::GetHintCards(hand, &mModel.Table())) {
        hand[static_cast<std::size_t>(index)]->SetColorFilter(Game::ColorManger::CardHintYellow);
    }
    RearrangeBottomUserHintCards({});
}

bool PlayingController::HintsShown() const {
    return mModel.MayAct(SeatIndex::BottomSeatIndex) && ShowHintsOn();
}

// The model settles the move first, and the marker, points, record and animation then follow its
// result. With no choice the robot passes. Both branches wait for their last routine, which tells
// the next seat or ends the round.
platform::Routine PlayingController::HandleRobotTurn(SeatIndex seat) {
    UserPanelController* panel = mUserList(seat);
    if (panel == nullptr) {
        co_return;
    }
    mModel.OpenTurn();
    if (const std::optional<Card> choice = ChoiceFor(seat)) {
        const MoveResult laid = mModel.Lay(seat, *choice);
        MarkLastAction(laid);
        panel->SetPointsOnView();
        platform::Routine settle = AddCardToCenterBunch(seat, laid);
        co_await settle;
        co_return;
    }
    const MoveResult passed = mModel.Pass(seat);
    MarkLastAction(passed);
    mRecorder->RecordPass(RoundDataModel::Instance().GetCurrentRound(), seat);
    platform::Routine pass = Passed(seat, passed);
    co_await pass;
}

void PlayingController::HandleBottomTurn() {
    mModel.OpenTurn();
    // Having no best card is what offers the pass button, so the button and the refusal of a pass
    // both rest on the model's view of the hand.
    const bool nothingToLay = !mModel.BestCard(SeatIndex::BottomSeatIndex).has_value();
    HandleButtonPass(nothingToLay, true);
    // HandleButtonPass may already have passed for the player when auto pass is on. Asking MayAct
    // again keeps the autoplayer from acting on a turn that is over.
    if (mAutoPlayer && mModel.MayAct(SeatIndex::BottomSeatIndex)) {
        mAutoPlayer->OnBottomTurn();
    }
}

// setActive means that the player has nothing to lay. With auto pass off, (true, true) shows the
// button with "No matching card." and (false, true) hides it with "Your turn". With auto pass on,
// (true, true) goes to DoOnButtonPassClicked, which comes back here as (false, false): the button
// is hidden without sound or notice, and the recursion ends because setActive is now false.
void PlayingController::HandleButtonPass(bool setActive, bool showTurnNotification) {
    if (setActive && Prefs::GetBool(Prefs::KeyAutoPass, Prefs::default_AutoPass)) {
        if (mSnackbar != nullptr) {
            mSnackbar->Show("Auto passed the Turn. You have no matching cards.");
        }
        DoOnButtonPassClicked();
        return;
    }
    if (mButtonPass != nullptr) {
        mButtonPass->SetInteractable(setActive);
        mButtonPass->Owner().SetActive(setActive);
    }
    const std::string notice = setActive ? "No matching card." : "Your turn";
    if (showTurnNotification) {
        mServices.Sounds().VibrateDevice();
        mServices.Sounds().PlaySound(Game::Sounds::ESound::PlayerTurn);
        if (mTurnIndicator != nullptr) {
            mTurnIndicator->Show(notice);
        }
    }
}

// Shared by the button and by auto pass. The MayAct check turns away a tap that comes outside the
// player's turn, and a refused pass returns before anything is recorded or announced.
void PlayingController::DoOnButtonPassClicked() {
    if (!mModel.MayAct(SeatIndex::BottomSeatIndex)) {
        return;
    }
    const MoveResult passed = mModel.Pass(SeatIndex::BottomSeatIndex);
    if (!passed.accepted) {
        Game::MyLogger::LogWarning(this, "Pass refused: the hand has a card to lay");
        return;
    }
    HandleButtonPass(false, false);
    // Puts the hand back in its plain layout, as hint cards may still be lifted from the start of
    // the turn.
    RearrangeBottomUserCards(false, {});
    mRecorder->RecordPass(RoundDataModel::Instance().GetCurrentRound(), SeatIndex::BottomSeatIndex);
    MarkLastAction(passed);
    Owner().StartRoutine(Passed(SeatIndex::BottomSeatIndex, passed));
}

// The move is taken by value because the routine can outlive the caller's local result, as it does
// when started from DoOnButtonPassClicked. The next seat is told after the bubble has finished, so
// turns do not overlap.
platform::Routine PlayingController::Passed(SeatIndex seat, MoveResult move) {
    UserPanelController* panel = mUserList(seat);
    if (panel == nullptr) {
        co_return;
    }
    platform::Routine bubble = panel->ChatView("PASS");
    co_await bubble;
    MsgTurnToSeat(move.next);
}

void PlayingController::UserThrowCard(CardWidget* targetCard, int /*index*/) {
    Game::MyLogger::LogError(this, "UserThrowCard");
    // Has to be read before Lay, which may itself end the opening.
    const bool opening = mModel.IsOpening();
    // The model judges the tap once: whose turn, whether the card is held, and the rule.
    const MoveResult laid = targetCard != nullptr && mModel.MayAct(SeatIndex::BottomSeatIndex)
                                ? mModel.Lay(SeatIndex::BottomSeatIndex, targetCard->Value())
                                : MoveResult{};
    // Stays empty for an accepted card, and that is what keeps the snackbar and the vibration
    // below for refusals.
    std::string message;
    if (laid.accepted) {
        if (!opening) {
            Game::MyLogger::LogError(this, "ResultCard -" + laid.card->ToString());
        }
        MarkLastAction(laid);
        if (UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex)) {
            bottom->SetPointsOnView();
        }
        Owner().StartRoutine(AddCardToCenterBunch(SeatIndex::BottomSeatIndex, laid));
    } else if (laid.refusal == MoveRefusal::OPENING_NEEDS_SEVEN_OF_HEARTS) {
        message = "You must have to throw card Heart of 7.";
    } else if (laid.refusal == MoveRefusal::NOT_PLAYABLE) {
        Game::MyLogger::LogError(this, "ResultCard -NULL");
        Game::MyLogger::LogError(this, "Wrong Card Clicked.");
        message = "You must throw valid card.";
    } else {
        // Takes in whatever the two refusals above do not name, including the default result used
        // for a null card or a tap outside the player's turn.
        Game::MyLogger::LogError(this, "Not Your.");
        message = "It's not your turn. Please wait for turn!";
    }
    if (!message.empty()) {
        if (mSnackbar != nullptr) {
            mSnackbar->Show(message);
        }
        mServices.Sounds().VibrateDevice();
    }
}

CenterSingleBunchCardsController* PlayingController::PileFor(CardSuit suit) const {
    for (const auto& pile : mPiles) {
        if (pile && pile->TypeOfCard() == suit) {
            return pile.get();
        }
    }
    return nullptr;
}

// The model has already taken the card; this shows it and then moves the game on. A refused move,
// or a card without a widget, skips the record and the flight but still reaches the layout and
// CheckWinner. The move is held by value for the same reason as in Passed.
platform::Routine PlayingController::AddCardToCenterBunch(SeatIndex seat, MoveResult move) {
    if (mTurnIndicator != nullptr) {
        mTurnIndicator->Hide();
    }
    CardWidget* card = move.accepted && move.card ? WidgetOf(*move.card) : nullptr;
    if (card != nullptr) {
        mRecorder->RecordPlay(RoundDataModel::Instance().GetCurrentRound(), seat, move.card->ToString());
        card->ClearColorFilter();
        // The card leaves the hand here, so the keyboard must no longer be able to stop on it.
        card->SetKeyboardFocus(false);
        if (CenterSingleBunchCardsController* pile = PileFor(card->Suit)) {
            platform::Routine flight = pile->AddCard(move.type, card);
            co_await flight;
        }
    }
    // Asked for after the flight, so the slots are worked out from the hand as it stands then.
    platform::Routine layout = HandLayout(seat);
    if (!layout.IsValid()) {
        co_return;
    }
    co_await layout;
    CheckWinner();
}

void PlayingController::CheckWinner() {
    if (mTurnIndicator != nullptr) {
        mTurnIndicator->Hide();
    }
    Game::MyLogger::Log(this, "CheckWinner");
    if (!mModel.IsPlaying()) {
        // Together with the SetTurnMarker(false) below, this leaves the markers of all panels off
        // and clears the bottom seat's last action.
        ShowTurnOf(SeatIndex::BottomSeatIndex);
        if (UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex)) {
            bottom->SetTurnMarker(false);
        }
        // Scoring waits for the reveal to finish, so the score board does not come up over hands
        // still being turned.
        RearrangeAllRobotCardsOnGameEnd([this] { HandleWinner(); });
        return;
    }
    MsgTurnToSeat(mModel.SeatToAct());
}

}  // namespace Playing
