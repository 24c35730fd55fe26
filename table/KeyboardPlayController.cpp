#include "table/KeyboardPlayController.h"

#include <algorithm>
#include <vector>

#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "presentation/CardWidget.h"
#include "presentation/UserPanelController.h"
#include "rules/RobotCardLogic.h"
#include "table/PlayingController.h"

namespace Playing {

namespace {

void TakeNoFocus(platform::Element* element) {
    if (auto* button = element != nullptr ? element->GetComponent<platform::Button>() : nullptr) {
        button->SetFocusable(false);
    }
}

}  // namespace

KeyboardPlayController::KeyboardPlayController(PlayingController& table) : mTable(table) {
    platform::Element& root = mTable.Owner();
    root.GetOrAddComponent<platform::KeyScope>().SetKeyHandler(
        [this](platform::GameKey key) { return OnKey(key); });
    // No stops where a tap does nothing (the robots' panels) or on the
    // see-through cover that closes the round information (its switch does).
    for (const char* robot : {"LeftUserPanel", "TopUserPanel", "RightUserPanel"}) {
        if (platform::Element* panel = root.FindDescendant(robot)) {
            TakeNoFocus(panel->FindDescendant("PanelButton"));
        }
    }
    TakeNoFocus(root.FindDescendant("RoundInfoDismiss"));
}

platform::KeyboardFocus& KeyboardPlayController::Focus() const {
    return mTable.Owner().GetStage()->Keys();
}

bool KeyboardPlayController::OnKey(platform::GameKey key) {
    platform::Element* focused = Focus().Focused();
    if (focused != nullptr && focused->GetComponent<CardWidget>() != nullptr && FocusedCard() == nullptr) {
        Focus().SetFocus(nullptr);  // a card that left the hand keeps no focus
        focused = nullptr;
    }
    const bool onButton = focused != nullptr && FocusedCard() == nullptr;
    switch (key) {
        case platform::GameKey::Left:
            MoveCardFocus(-1);
            return true;
        case platform::GameKey::Right:
            MoveCardFocus(1);
            return true;
        case platform::GameKey::Enter:
            if (mTable.HasPendingChoice() && !onButton) {
                mTable.PressTrophy();  // the round's choice waits: the board comes back
                return true;
            }
            if (FocusedCard() != nullptr) {
                LayFocusedCard();
                return true;
            }
            if (focused == nullptr) {
                MoveCardFocus(1);  // the first Enter shows where the focus is
                return FocusedCard() != nullptr;
            }
            return false;  // the focused button is pressed
        case platform::GameKey::P:
            if (platform::Button* pass = mTable.PassButton();
                pass != nullptr && pass->Owner().IsActiveInHierarchy() && pass->Interactable()) {
                pass->Click();
            }
            return true;
        case platform::GameKey::Undo:
            if (platform::Button* undo = mTable.UndoButton();
                undo != nullptr && undo->Owner().IsActiveInHierarchy() && undo->Interactable()) {
                undo->Click();
            }
            return true;
        default:
            return false;
    }
}

CardWidget* KeyboardPlayController::FocusedCard() const {
    platform::Element* element = Focus().Focused();
    CardWidget* card = element ? element->GetComponent<CardWidget>() : nullptr;
    const std::vector<Card>& hand = mTable.Model().HandOf(SeatIndex::BottomSeatIndex);
    if (card == nullptr || std::find(hand.begin(), hand.end(), card->Value()) == hand.end()) {
        return nullptr;
    }
    return card;
}

void KeyboardPlayController::MoveCardFocus(int step) {
    UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex);
    if (bottom == nullptr) {
        return;
    }
    // The cards the focus may stand on: the lit ones while the hints show, else all.
    const std::vector<CardWidget*> hand = bottom->Cards();
    std::vector<CardWidget*> stops;
    if (mTable.HintsShown()) {
        for (int index : RobotCardLogic::GetHintCards(hand, &mTable.Model().Table())) {
            stops.push_back(hand[static_cast<std::size_t>(index)]);
        }
    } else {
        stops = hand;
    }
    if (stops.empty()) {
        FocusCard(nullptr);
        return;
    }
    const auto at = std::find(stops.begin(), stops.end(), FocusedCard());
    std::ptrdiff_t index = 0;
    if (at == stops.end()) {
        index = step > 0 ? 0 : static_cast<std::ptrdiff_t>(stops.size()) - 1;
    } else {
        index = std::clamp<std::ptrdiff_t>(at - stops.begin() + step, 0,
                                           static_cast<std::ptrdiff_t>(stops.size()) - 1);
    }
    FocusCard(stops[static_cast<std::size_t>(index)]);
}

void KeyboardPlayController::LayFocusedCard() {
    CardWidget* card = FocusedCard();
    UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex);
    if (card == nullptr || bottom == nullptr) {
        return;
    }
    const std::vector<CardWidget*> hand = bottom->Cards();
    const auto at = std::find(hand.begin(), hand.end(), card);
    // The double tap's own path: the panel raises the table's action with the card's index.
    bottom->OnDoubleClickListener(static_cast<int>(at - hand.begin()));
    if (FocusedCard() == nullptr) {
        FocusCard(nullptr);  // it left the hand
    }
}

void KeyboardPlayController::FocusCard(CardWidget* card) {
    // The card shows the focus with its own ring (CardWidget::OnFocusShown).
    Focus().SetFocus(card != nullptr ? &card->Owner() : nullptr);
}

}  // namespace Playing
