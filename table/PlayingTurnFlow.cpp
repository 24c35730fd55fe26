// The turn engine of PlayingController: turn messages, robot and human turns,
// passing, laying a card and the check for a finished round.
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

}  // namespace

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
        const SeatIndex seat = message->obj;
        ShowTurnOf(seat);
        if (seat == SeatIndex::BottomSeatIndex) {
            RearrangeBottomUserCards(false, [this] {
                if (Prefs::GetBool(Prefs::KeyShowHints, Prefs::default_ShowHints)) {
                    RearrangeBottomUserHintCards([this] { HandleBottomTurn(); });
                } else {
                    HandleBottomTurn();
                }
            });
            return;
        }
        if (mTurnIndicator != nullptr) {
            mTurnIndicator->Hide();
        }
        RearrangeRobotCards(
            seat, [this, seat] { HandleRobotTurn(seat); }, false);
    };
    if (mButtonPass != nullptr) {
        mButtonPass->RemoveAllListeners();
        mButtonPass->AddListener([this] {
            PlayClick();
            LogAnalyticsEvent({{"event", "PASSED CLICKED"}});
            DoOnButtonPassClicked();
        });
    }
}

void PlayingController::ShowTurnOf(SeatIndex seat) {
    for (const auto& panel : UserPanels) {
        panel.data->SetTurnMarker(panel.seatIndex == seat);
        if (panel.seatIndex == seat) {
            panel.data->ClearLastAction();
        }
    }
}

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
    RoundDataModel::Instance().SetCurrentTurnSeat(seat);
    if (playingEventMessageHandler) {
        const EventMessage message{PlayingEventCodes::HANDLE_USER_TURN, seat};
        playingEventMessageHandler(&message);
    }
}

void PlayingController::MakeFirstCardTurn() {
    Game::MyLogger::Log(this, "MakeFirstCardTurn");
    RoundDataModel& round = RoundDataModel::Instance();
    round.SetCurrentTurnSeat(mModel.SeatToAct());
    LogAnalyticsEvent(
        {{"event", "First Turn Started"}, {"seat", SeatIndexExtension::GetName(round.GetCurrentTurnSeat())}});
    MsgTurnToSeat(round.GetCurrentTurnSeat());
}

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

void PlayingController::RearrangeBottomUserCards(bool IsFirstTime, std::function<void()> action) {
    Game::MyLogger::Log(this, "RearrangeBottomUserCards");
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    if (bottom == nullptr) {
        return;
    }
    if (IsFirstTime) {
        mServices.Sounds().PlaySound(Game::Sounds::ESound::CardDistribute, 2);
    }
    const auto positions = mPositions->GetBottomUserCardsPosition(
        CardSize, MarkerOf(SeatIndex::BottomSeatIndex), bottom->TotalCards());
    bottom->RearrangeCards(positions, std::move(action), IsFirstTime);
}

void PlayingController::RearrangeBottomUserHintCards(std::function<void()> action) {
    Game::MyLogger::Log(this, "RearrangeBottomUserHintCards");
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    if (bottom == nullptr) {
        return;
    }
    const auto positions = mPositions->GetBottomUserCardsPosition(
        CardSize, MarkerOf(SeatIndex::BottomSeatIndex), bottom->TotalCards());
    bottom->RearrangeHintCards(positions, mModel.Table(), std::move(action), false);
}

void PlayingController::ApplyShowHints(bool show) {
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    // Until the player's turn has come, the turn itself reads the switch.
    if (bottom == nullptr || !mModel.IsPlaying() || mModel.SeatToAct() != SeatIndex::BottomSeatIndex ||
        RoundDataModel::Instance().GetCurrentTurnSeat() != SeatIndex::BottomSeatIndex) {
        return;
    }
    // The tint changes now, even under the menu; the lift (or its undoing)
    // moves on the table's time, so it plays once the menu is closed.
    for (CardWidget* card : bottom->Cards) {
        card->ClearColorFilter();
    }
    if (!show) {
        RearrangeBottomUserCards(false, {});
        return;
    }
    for (int index : RobotCardLogic::GetHintCards(bottom->Cards, &mModel.Table())) {
        bottom->Cards[static_cast<std::size_t>(index)]->SetColorFilter(Game::ColorManger::CardHintYellow);
    }
    RearrangeBottomUserHintCards({});
}

bool PlayingController::HintsShown() const {
    return RoundDataModel::Instance().IsBottomTurn() &&
           Prefs::GetBool(Prefs::KeyShowHints, Prefs::default_ShowHints);
}

void PlayingController::RearrangeRobotCards(SeatIndex seat, std::function<void()> action,
                                            bool newIsFirstTime) {
    Game::MyLogger::Log(this,
                        [seat] { return "RearrangeRobotCards => seat" + SeatIndexExtension::GetName(seat); });
    UserPanelController* panel = mUserList(seat);
    if (panel == nullptr) {
        return;
    }
    if (newIsFirstTime) {
        mServices.Sounds().PlaySound(Game::Sounds::ESound::CardDistribute, 2);
    }
    const auto positions =
        mPositions->GetRobotUserCardPositions(MarkerOf(seat), RobotCardSize, panel->TotalCards());
    panel->RearrangeCards(positions, std::move(action), newIsFirstTime);
}

CardWidget* PlayingController::WidgetOf(const Card& card) const {
    for (CardWidget* widget : ALL_CARDS) {
        if (widget->Suit == card.Suit && widget->Rank == card.Rank) {
            return widget;
        }
    }
    return nullptr;
}

void PlayingController::SetHumanMayAct(bool mayAct) {
    RoundDataModel::Instance().SetBottomTurn(mayAct);
}

void PlayingController::HandleRobotTurn(SeatIndex seat) {
    UserPanelController* panel = mUserList(seat);
    if (panel == nullptr) {
        return;
    }
    if (const std::optional<Card> choice = ChoiceFor(seat)) {
        const MoveResult laid = mModel.Lay(seat, *choice);
        CardWidget* widget = laid.accepted ? WidgetOf(*choice) : nullptr;
        MarkLastAction(laid);
        panel->RemoveCards(widget);
        AddCardToCenterBunch(seat, widget);
        return;
    }
    const MoveResult passed = mModel.Pass(seat);
    MarkLastAction(passed);
    RecordPass(seat);
    panel->ShowChatView("PASS", [this, next = passed.next] { MsgTurnToSeat(next); });
}

void PlayingController::HandleBottomTurn() {
    SetHumanMayAct(true);
    const bool nothingToLay = !mModel.BestCard(SeatIndex::BottomSeatIndex).has_value();
    HandleButtonPass(nothingToLay, true);
    if (mAutoPlayer && RoundDataModel::Instance().IsBottomTurn()) {
        mAutoPlayer->OnBottomTurn();
    }
}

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

void PlayingController::DoOnButtonPassClicked() {
    if (!RoundDataModel::Instance().IsBottomTurn()) {
        return;
    }
    const MoveResult passed = mModel.Pass(SeatIndex::BottomSeatIndex);
    if (!passed.accepted) {
        Game::MyLogger::LogWarning(this, "Pass refused: the hand has a card to lay");
        return;
    }
    SetHumanMayAct(false);
    HandleButtonPass(false, false);
    RearrangeBottomUserCards(false, {});
    RecordPass(SeatIndex::BottomSeatIndex);
    MarkLastAction(passed);
    if (UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex)) {
        bottom->ShowChatView("PASS", [this, next = passed.next] { MsgTurnToSeat(next); });
    }
}

void PlayingController::RecordPass(SeatIndex seat) {
    mRecorder->RecordPass(RoundDataModel::Instance().GetCurrentRound(), seat);
}

void PlayingController::UserThrowCard(CardWidget* targetCard, int index) {
    Game::MyLogger::LogError(this, "UserThrowCard");
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    const bool inHand = bottom != nullptr && targetCard != nullptr && index >= 0 &&
                        index < bottom->TotalCards() &&
                        bottom->Cards[static_cast<std::size_t>(index)] == targetCard;
    std::string message;
    if (!RoundDataModel::Instance().IsBottomTurn() || !inHand) {
        Game::MyLogger::LogError(this, "Not Your.");
        message = "It's not your turn. Please wait for turn!";
    } else {
        const Card card = targetCard->Value();
        if (!mModel.IsOpening()) {
            // The acceptance check's own log lines, as the player's tap is judged.
            const bool matches = RobotCardLogic::IsMatchWithAnyCard(&mModel.Table(), card) != nullptr;
            Game::MyLogger::LogError(this,
                                     matches ? "ResultCard -" + targetCard->ToString() : "ResultCard -NULL");
        }
        const MoveResult laid = mModel.Lay(SeatIndex::BottomSeatIndex, card);
        if (laid.accepted) {
            MarkLastAction(laid);
            AddCardToCenterBunch(SeatIndex::BottomSeatIndex, bottom->RemoveCards(index));
        } else if (laid.refusal == MoveRefusal::OPENING_NEEDS_SEVEN_OF_HEARTS) {
            message = "You must have to throw card Heart of 7.";
        } else {
            Game::MyLogger::LogError(this, "Wrong Card Clicked.");
            message = "You must throw valid card.";
        }
    }
    if (!message.empty()) {
        if (mSnackbar != nullptr) {
            mSnackbar->Show(message);
        }
        mServices.Sounds().VibrateDevice();
    }
}

void PlayingController::AddCardToCenterBunch(SeatIndex seat, CardWidget* card) {
    RoundDataModel& round = RoundDataModel::Instance();
    SetHumanMayAct(false);
    round.SetFirstTurn(mModel.IsOpening());
    if (mTurnIndicator != nullptr) {
        mTurnIndicator->Hide();
    }
    auto relayHand = [this, seat] {
        auto check = [this] { CheckWinner(); };
        if (seat == SeatIndex::BottomSeatIndex) {
            RearrangeBottomUserCards(false, check);
        } else {
            RearrangeRobotCards(seat, check, false);
        }
    };
    if (card == nullptr) {
        relayHand();
        return;
    }
    mRecorder->RecordPlay(round.GetCurrentRound(), seat, card->cardString);
    card->ClearColorFilter();
    card->SetKeyboardFocus(false);
    const CardType type = CardsExtension::GetCardType(card->Rank);
    for (const auto& pile : mPiles) {
        if (pile && pile->TypeOfCard() == card->Suit) {
            pile->AddCard(type, card, relayHand);
            return;
        }
    }
    relayHand();
}

void PlayingController::CheckWinner() {
    if (mTurnIndicator != nullptr) {
        mTurnIndicator->Hide();
    }
    Game::MyLogger::Log(this, "CheckWinner");
    if (!mModel.IsPlaying()) {
        ShowTurnOf(SeatIndex::BottomSeatIndex);
        if (UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex)) {
            bottom->SetTurnMarker(false);
        }
        RearrangeAllRobotCardsOnGameEnd([this] { HandleWinner(); });
        return;
    }
    MsgTurnToSeat(mModel.SeatToAct());
}

}  // namespace Playing
