#include "table/KeyboardPlayController.h"

#include <algorithm>
#include <vector>

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Toggle.h"
#include "presentation/CardWidget.h"
#include "presentation/UserPanelController.h"
#include "presentation/screens/BaseDialog.h"
#include "rules/RobotCardLogic.h"
#include "table/PlayingController.h"

namespace Playing {

namespace {

constexpr float FOCUSED_BUTTON_SCALE = 1.08f;

void CollectButtons(platform::Element& element, std::vector<platform::Element*>& out) {
    if (!element.IsActiveSelf()) {
        return;
    }
    auto* button = element.GetComponent<platform::Button>();
    auto* toggle = element.GetComponent<platform::Toggle>();
    if ((button != nullptr && button->Interactable()) || (toggle != nullptr && toggle->Interactable())) {
        out.push_back(&element);
    }
    for (const auto& child : element.Children()) {
        CollectButtons(*child, out);
    }
}

}  // namespace

KeyboardPlayController::KeyboardPlayController(PlayingController& table) : mTable(table) {}

void KeyboardPlayController::OnKey(platform::GameKey key) {
    if (platform::Element* dialog = OpenDialog()) {
        if (key == platform::GameKey::Tab) {
            FocusNextButton(*dialog);
        } else if (key == platform::GameKey::Enter) {
            if (platform::Element* focused = FocusedButton()) {
                if (auto* toggle = focused->GetComponent<platform::Toggle>()) {
                    toggle->SetIsOn(!toggle->IsOn());  // a switch keeps the focus: it may be flipped back
                } else {
                    FocusButton(nullptr);
                    focused->GetComponent<platform::Button>()->Click();
                }
            }
        }
        return;
    }
    FocusButton(nullptr);
    switch (key) {
        case platform::GameKey::Left:
            MoveCardFocus(-1);
            return;
        case platform::GameKey::Right:
            MoveCardFocus(1);
            return;
        case platform::GameKey::Enter:
            LayFocusedCard();
            return;
        case platform::GameKey::P:
            if (platform::Button* pass = mTable.PassButton();
                pass != nullptr && pass->Owner().IsActiveInHierarchy() && pass->Interactable()) {
                pass->Click();
            }
            return;
        case platform::GameKey::Tab:
        case platform::GameKey::None:
            return;
    }
}

CardWidget* KeyboardPlayController::FocusedCard() const {
    platform::Element* element = mCard.Get();
    CardWidget* card = element ? element->GetComponent<CardWidget>() : nullptr;
    const UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex);
    if (card == nullptr || bottom == nullptr ||
        std::find(bottom->Cards.begin(), bottom->Cards.end(), card) == bottom->Cards.end()) {
        return nullptr;
    }
    return card;
}

platform::Element* KeyboardPlayController::FocusedButton() const {
    platform::Element* button = mButton.Get();
    return button != nullptr && button->IsActiveInHierarchy() ? button : nullptr;
}

void KeyboardPlayController::MoveCardFocus(int step) {
    UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex);
    if (bottom == nullptr) {
        return;
    }
    // The cards the focus may stand on: the lit ones while the hints show, else all.
    std::vector<CardWidget*> stops;
    if (mTable.HintsShown()) {
        for (int index : RobotCardLogic::GetHintCards(bottom->Cards, &mTable.Model().Table())) {
            stops.push_back(bottom->Cards[static_cast<std::size_t>(index)]);
        }
    } else {
        stops = bottom->Cards;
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
    const auto at = std::find(bottom->Cards.begin(), bottom->Cards.end(), card);
    // The double tap's own path: the panel raises the table's action with the card's index.
    bottom->OnDoubleClickListener(static_cast<int>(at - bottom->Cards.begin()));
    if (FocusedCard() == nullptr) {
        FocusCard(nullptr);  // it left the hand
    }
}

void KeyboardPlayController::FocusCard(CardWidget* card) {
    if (platform::Element* previous = mCard.Get()) {
        if (auto* widget = previous->GetComponent<CardWidget>()) {
            widget->SetKeyboardFocus(false);
        }
    }
    mCard = card != nullptr ? card->Element().Ref() : platform::ElementRef{};
    if (card != nullptr) {
        card->SetKeyboardFocus(true);
    }
}

void KeyboardPlayController::FocusNextButton(platform::Element& dialog) {
    std::vector<platform::Element*> buttons;
    CollectButtons(dialog, buttons);
    if (buttons.empty()) {
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), FocusedButton());
    FocusButton(at == buttons.end() || at + 1 == buttons.end() ? buttons.front() : *(at + 1));
}

void KeyboardPlayController::FocusButton(platform::Element* button) {
    if (platform::Element* previous = mButton.Get()) {
        previous->SetScale(1.0f);
        previous->SetTint({});
    }
    mButton = button != nullptr ? button->Ref() : platform::ElementRef{};
    if (button != nullptr) {
        // Larger and lit: the button Enter will press.
        button->SetScale(FOCUSED_BUTTON_SCALE);
        button->SetTint({1.0f, 0.9f, 0.55f, 1.0f});
    }
}

platform::Element* KeyboardPlayController::OpenDialog() const {
    // The last open dialog of the scene is the one on top.
    platform::Element* open = nullptr;
    for (const auto& child : mTable.Owner().Children()) {
        auto* dialog = child->GetComponent<Game::Dialog::BaseDialog>();
        if (dialog != nullptr && dialog->IsOpened() && child->IsActiveSelf()) {
            open = child.get();
        }
    }
    return open;
}

}  // namespace Playing
