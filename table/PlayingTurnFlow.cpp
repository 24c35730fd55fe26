// The turn engine of PlayingController: turn messages, robot and human turns,
// passing, laying a card and the check for a finished round.
#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "presentation/CardPositionHelper.h"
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

namespace Playing {

namespace {

using Prefs = Game::LocalDataPreferenceManager;

void Vibrate() {
    if (auto* sounds = Game::Sounds::MySoundManager::Instance()) {
        sounds->VibrateDevice();
    }
}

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
            if (auto* sounds = Game::Sounds::MySoundManager::Instance()) {
                sounds->PlayButtonClickedSound();
            }
            LogAnalyticsEvent({{"event", "PASSED CLICKED"}});
            DoOnButtonPassClicked();
        });
    }
}

void PlayingController::ShowTurnOf(SeatIndex seat) {
    for (const auto& panel : UserPanels) {
        panel.data->SetTurnMarker(panel.seatIndex == seat);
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
    for (const auto& panel : UserPanels) {
        if (RobotCardLogic::Get7thHeartCardFromList(panel.data->Cards) != -1) {
            round.SetCurrentTurnSeat(panel.seatIndex);
            break;
        }
    }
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
        if (auto* sounds = Game::Sounds::MySoundManager::Instance()) {
            sounds->PlaySound(Game::Sounds::ESound::CardDistribute, 2);
        }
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
    bottom->RearrangeHintCards(positions, mCenterBunchCardMap, std::move(action), false);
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
        if (auto* sounds = Game::Sounds::MySoundManager::Instance()) {
            sounds->PlaySound(Game::Sounds::ESound::CardDistribute, 2);
        }
    }
    const auto positions =
        mPositions->GetRobotUserCardPositions(MarkerOf(seat), RobotCardSize, panel->TotalCards());
    panel->RearrangeCards(positions, std::move(action), newIsFirstTime);
}

int PlayingController::RobotChoice(std::vector<CardWidget*>& hand) const {
    return RoundDataModel::Instance().IsFirstTurn()
               ? RobotCardLogic::Get7thHeartCardFromList(hand)
               : RobotCardLogic::GetBestCardToThrow(&mCenterBunchCardMap, hand);
}

void PlayingController::HandleRobotTurn(SeatIndex seat) {
    UserPanelController* panel = mUserList(seat);
    if (panel == nullptr) {
        return;
    }
    const int position = RobotChoice(panel->Cards);
    if (position != -1) {
        AddCardToCenterBunch(seat, panel->RemoveCards(position));
        return;
    }
    RecordPass(seat);
    panel->ShowChatView("PASS", [this] {
        MsgTurnToSeat(SeatIndexExtension::GetNextTurn(RoundDataModel::Instance().GetCurrentTurnSeat()));
    });
}

void PlayingController::HandleBottomTurn() {
    RoundDataModel::Instance().SetBottomTurn(true);
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    const bool nothingToLay =
        bottom == nullptr || RobotCardLogic::GetBestCardToThrow(&mCenterBunchCardMap, bottom->Cards) == -1;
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
        if (auto* sounds = Game::Sounds::MySoundManager::Instance()) {
            sounds->VibrateDevice();
            sounds->PlaySound(Game::Sounds::ESound::PlayerTurn);
        }
        if (mTurnIndicator != nullptr) {
            mTurnIndicator->Show(notice);
        }
    }
}

void PlayingController::DoOnButtonPassClicked() {
    RoundDataModel& round = RoundDataModel::Instance();
    if (!round.IsBottomTurn()) {
        return;
    }
    round.SetBottomTurn(false);
    HandleButtonPass(false, false);
    RearrangeBottomUserCards(false, {});
    RecordPass(SeatIndex::BottomSeatIndex);
    if (UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex)) {
        bottom->ShowChatView("PASS", [this] {
            MsgTurnToSeat(SeatIndexExtension::GetNextTurn(RoundDataModel::Instance().GetCurrentTurnSeat()));
        });
    }
}

void PlayingController::RecordPass(SeatIndex seat) {
    mRecorder->RecordPass(RoundDataModel::Instance().GetCurrentRound(), seat);
}

void PlayingController::UserThrowCard(CardWidget* targetCard, int index) {
    Game::MyLogger::LogError(this, "UserThrowCard");
    RoundDataModel& round = RoundDataModel::Instance();
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    std::string message;
    if (!round.IsBottomTurn() || bottom == nullptr || targetCard == nullptr) {
        Game::MyLogger::LogError(this, "Not Your.");
        message = "It's not your turn. Please wait for turn!";
    } else if (round.IsFirstTurn()) {
        if (targetCard->Rank == 7 && targetCard->Suit == CardSuit::HEART) {
            AddCardToCenterBunch(SeatIndex::BottomSeatIndex, bottom->RemoveCards(index));
        } else {
            message = "You must have to throw card Heart of 7.";
        }
    } else if (RobotCardLogic::IsMatchWithAnyCard(&mCenterBunchCardMap, targetCard) != nullptr) {
        Game::MyLogger::LogError(this, "ResultCard -" + targetCard->ToString());
        AddCardToCenterBunch(SeatIndex::BottomSeatIndex, bottom->RemoveCards(index));
    } else {
        Game::MyLogger::LogError(this, "ResultCard -NULL");
        Game::MyLogger::LogError(this, "Wrong Card Clicked.");
        message = "You must throw valid card.";
    }
    if (!message.empty()) {
        if (mSnackbar != nullptr) {
            mSnackbar->Show(message);
        }
        Vibrate();
    }
}

void PlayingController::AddCardToCenterBunch(SeatIndex seat, CardWidget* card) {
    RoundDataModel& round = RoundDataModel::Instance();
    round.SetBottomTurn(false);
    round.SetFirstTurn(false);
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
    for (const auto& panel : UserPanels) {
        if (panel.data->TotalCards() == 0) {
            ShowTurnOf(SeatIndex::BottomSeatIndex);
            if (UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex)) {
                bottom->SetTurnMarker(false);
            }
            RearrangeAllRobotCardsOnGameEnd([this] { HandleWinner(); });
            return;
        }
    }
    MsgTurnToSeat(SeatIndexExtension::GetNextTurn(RoundDataModel::Instance().GetCurrentTurnSeat()));
}

}  // namespace Playing
