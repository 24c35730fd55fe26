/*
 * Shows one seat's hand and state on its panel and starts the moves that lay the hand out. Cards()
 * rebuilds the widget list from the table model and deck at each call, so a change in the model
 * shows at the next one; until ShowHandOf has run, the hand counts as empty. The move methods
 * share one path: SlotsMatch checks the slot count, ResetClickListeners binds the cards anew, and
 * a layout or lift routine is made. That routine is either started on the owner with a callback or
 * returned for the caller to await.
 */
#include "presentation/UserPanelController.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
#include "platform/Widgets.h"
#include "presentation/CardDeck.h"
#include "presentation/CardDragHandler.h"
#include "presentation/GameServices.h"
#include "presentation/HandMoves.h"
#include "rules/HandOrder.h"
#include "rules/RobotCardLogic.h"
#include "rules/TableModel.h"
#include "settings/MySoundManager.h"
#include "timing/DoubleClickEventListener.h"
#include "timing/TimerHelper.h"

namespace Playing {

namespace {

// Null when the root has no descendant of that name, so optional parts of a panel can be looked up
// without a check first.
template <class T>
T* ComponentOf(platform::Element& root, const char* name) {
    platform::Element* element = root.FindDescendant(name);
    return element ? element->GetComponent<T>() : nullptr;
}

CardWidget* WidgetOf(const platform::ElementRef& ref) {
    platform::Element* element = ref.Get();
    return element ? element->GetComponent<CardWidget>() : nullptr;
}

}  // namespace

// A part missing from the panel leaves its pointer null, and the later methods test for that
// before use. The lookups come first because the three resets at the end work through these
// pointers.
UserPanelController::UserPanelController(platform::Element& owner, Game::GameServices& services)
    : Component(owner), mServices(services) {
    mNameText = ComponentOf<platform::Text>(owner, "tvName");
    mPointsText = ComponentOf<platform::Text>(owner, "tvPoints");
    mGameTotalText = ComponentOf<platform::Text>(owner, "tvGameTotal");
    mChatView = owner.FindDescendant("ChatViewContainer");
    mChatText = ComponentOf<platform::Text>(owner, "ChatTextView");
    mTurnMarker = owner.FindDescendant("TurnController");
    mPassedMark = owner.FindDescendant("PassedMark");
    if (auto* button = ComponentOf<platform::Button>(owner, "PanelButton")) {
        // Listeners already on the button are dropped, so one tap reaches OnPanelClicked once.
        button->RemoveAllListeners();
        button->AddListener([this] { OnPanelClicked(); });
    }
    HideChatView();
    SetTurnMarker(false);
    ClearLastAction();
}

const Game::TimerHelper& UserPanelController::Timers() const {
    return mTimers != nullptr ? *mTimers : mServices.Timers();
}

void UserPanelController::ShowHandOf(const TableModel& model, const CardDeck& deck) {
    mModel = &model;
    mDeck = &deck;
    // Both pointers must be set by now: this call counts the hand through mModel and binds its
    // widgets through mDeck.
    SetPointsOnView();
}

std::vector<CardWidget*> UserPanelController::Cards() const {
    if (mModel == nullptr || mDeck == nullptr) {
        return {};
    }
    std::vector<CardWidget*> cards = mDeck->WidgetsOf(mModel->HandOf(MySeatIndex));
    // Every hand index in this class is a place in this sorted list, not in the model's hand: slot
    // 2 and click index 2 both mean cards[2] after the sort.
    SortHand(cards);
    return cards;
}

int UserPanelController::TotalCards() const {
    return mModel != nullptr ? static_cast<int>(mModel->HandOf(MySeatIndex).size()) : 0;
}

// The count is read from the model, so the seat's hand must already be empty there for the panel
// to show 0.
void UserPanelController::ClearDataNewRound() {
    ClearLastAction();
    SetPointsOnView();
}

int UserPanelController::GetPoints() const {
    return mModel != nullptr ? GetHandPoints(mModel->HandOf(MySeatIndex)) : 0;
}

void UserPanelController::SetName(const std::string& name) {
    Name = name;
    SetNameOnView();
}

void UserPanelController::SetNameOnView() {
    if (mNameText != nullptr) {
        mNameText->SetText(Name);
    }
}

// Shows the number of cards, not the value from GetPoints. The listeners are reset as well,
// because a changed hand shifts the indices they are bound with.
void UserPanelController::SetPointsOnView() {
    if (mPointsText != nullptr) {
        mPointsText->SetText(std::to_string(TotalCards()));
    }
    ResetClickListeners();
}

void UserPanelController::SetGameTotal(int total) {
    if (mGameTotalText != nullptr) {
        mGameTotalText->SetText(std::to_string(total));
    }
}

// Has to run again whenever the hand changes. The callbacks capture this panel, so a newly gained
// card must be bound to it, and the index given to each card is its current place: once card 1 of
// the hand is gone, the former card 2 has index 1.
void UserPanelController::ResetClickListeners() {
    const std::vector<CardWidget*> cards = Cards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CardWidget* card = cards[i];
        if (card->DoubleTap != nullptr) {
            card->DoubleTap->OnDoubleClick = [this](int index) { OnDoubleClickListener(index); };
        }
        if (card->Drag != nullptr) {
            // MayDragCards and OnCardDropped are looked up when the drag happens, so they may be
            // assigned after this binding. While unset they count as false: no drag is allowed,
            // and a dropped card is not accepted.
            card->Drag->MayDrag = [this] { return MayDragCards && MayDragCards(); };
            card->Drag->OnDrop = [this, card](Game::Vector2 point) {
                return OnCardDropped && OnCardDropped(card, point);
            };
            // The flight back counts on the game's clock, so a card sent back as a dialog
            // comes over the table (which then stands still) still flies home.
            card->Drag->SetReturnTimers(mServices.Timers());
        }
        card->SetBottomAnimationListener(static_cast<int>(i), IsBottomUser());
    }
}

// The hand is fetched afresh and may have shrunk since the index was bound, hence the range check:
// a hand of 5 accepts 0 to 4 and ignores the rest.
void UserPanelController::OnDoubleClickListener(int index) {
    const std::vector<CardWidget*> cards = Cards();
    if (OnDoubleClicked && index >= 0 && static_cast<std::size_t>(index) < cards.size()) {
        OnDoubleClicked(cards[static_cast<std::size_t>(index)], index);
    }
}

void UserPanelController::ShowChatView(const std::string& message, std::function<void()> OnComplete) {
    if (mChatView == nullptr) {
        // With no bubble to show, the callback runs at once instead of after the stay, so the flow
        // that waits for it goes on.
        Game::ActionExtension::Run(OnComplete);
        return;
    }
    if (mChatText != nullptr) {
        mChatText->SetText(message);
    }
    mChatView->SetActive(true);
    // A panel gone with its scene neither hides nor calls on: its table is gone too.
    Timers().CallAfterDelay(Paced(CHAT_VIEW_TIME), [self = Owner().Ref(), this, OnComplete] {
        if (self.Get() == nullptr) {
            return;
        }
        HideChatView();
        Game::ActionExtension::Run(OnComplete);
    });
}

platform::Routine UserPanelController::ChatView(std::string message) {
    if (mChatView == nullptr) {
        co_return;
    }
    if (mChatText != nullptr) {
        mChatText->SetText(message);
    }
    mChatView->SetActive(true);
    const platform::ElementRef self = Owner().Ref();
    platform::Routine stay = Timers().Delay(Paced(CHAT_VIEW_TIME));
    co_await stay;
    // The panel may be destroyed during the wait. The reference lives in the routine's own frame,
    // so it can be asked before any member is touched.
    if (self.Get() != nullptr) {
        HideChatView();
    }
}

void UserPanelController::HideChatView() {
    if (mChatText != nullptr) {
        mChatText->SetText("");
    }
    if (mChatView != nullptr) {
        mChatView->SetActive(false);
    }
}

void UserPanelController::SetTurnMarker(bool shown) {
    if (mTurnMarker != nullptr) {
        mTurnMarker->SetActive(shown);
    }
}

// The earlier mark is cleared first, here and in MarkPassed, so a seat shows either one outlined
// card or the passed mark, never both. A null card only clears.
void UserPanelController::MarkLastPlay(CardWidget* card) {
    ClearLastAction();
    if (card != nullptr) {
        card->SetLastPlayMark(true);
        // Kept as a reference, not a pointer, so LastPlayed gives null once the card's element is
        // gone.
        mLastPlayed = card->Element().Ref();
    }
}

void UserPanelController::MarkPassed() {
    ClearLastAction();
    if (mPassedMark != nullptr) {
        mPassedMark->SetActive(true);
    }
}

void UserPanelController::ClearLastAction() {
    // The outline must come off before mLastPlayed is reset, since that reference is the only way
    // back to the card.
    if (CardWidget* card = LastPlayed()) {
        card->SetLastPlayMark(false);
    }
    mLastPlayed = {};
    if (mPassedMark != nullptr) {
        mPassedMark->SetActive(false);
    }
}

bool UserPanelController::HasPassedMark() const {
    return mPassedMark != nullptr && mPassedMark->IsActiveSelf();
}

CardWidget* UserPanelController::LastPlayed() const {
    return WidgetOf(mLastPlayed);
}

std::vector<platform::ElementRef> UserPanelController::CardRefs() const {
    std::vector<platform::ElementRef> refs;
    for (CardWidget* card : Cards()) {
        refs.push_back(card->Element().Ref());
    }
    return refs;
}

// Guards each move before a listener is reset or a card claimed. With 7 cards and 6 slots it logs
// both numbers and returns false, and the caller gives up the whole move.
bool UserPanelController::SlotsMatch(const char* operation, std::size_t slots) const {
    const auto cards = static_cast<std::size_t>(TotalCards());
    if (slots == cards) {
        return true;
    }
    Game::MyLogger::Log(
        this, fmt::format("{0}==>Total Positions Count [{1}] , TotalCards [{2}]", operation, slots, cards));
    return false;
}

// On a mismatch actionListener is not run. The paced time is worked out here, once, so a pace
// changed later leaves a layout already under way as it is.
void UserPanelController::RearrangeCards(const std::vector<Game::Vector2>& positionsList,
                                         std::function<void()> actionListener, bool newIsFirstTime) {
    if (!SlotsMatch("RearrangeCards", positionsList.size())) {
        return;
    }
    ResetClickListeners();
    const float targetScale = IsBottomUser() ? CardWidget::FLOAT_BOTTOM_SCALE : CardWidget::FLOAT_ROBOT_SCALE;
    Owner().StartRoutine(LayOutHand(Timers(), ClaimAll(CardRefs()), positionsList, targetScale,
                                    newIsFirstTime, IsBottomUser(), !IsBottomUser(), Paced(ANIM_TIME),
                                    std::move(actionListener)));
}

platform::Routine UserPanelController::Rearrange(const std::vector<Game::Vector2>& positionsList,
                                                 bool newIsFirstTime) {
    if (!SlotsMatch("RearrangeCards", positionsList.size())) {
        return {};
    }
    ResetClickListeners();
    const float targetScale = IsBottomUser() ? CardWidget::FLOAT_BOTTOM_SCALE : CardWidget::FLOAT_ROBOT_SCALE;
    // The listener stays empty because the caller awaits the routine instead.
    return LayOutHand(Timers(), ClaimAll(CardRefs()), positionsList, targetScale, newIsFirstTime,
                      IsBottomUser(), !IsBottomUser(), Paced(ANIM_TIME), {});
}

void UserPanelController::RevealCards(const std::vector<Game::Vector2>& positionsList,
                                      std::function<void()> actionListener) {
    if (!SlotsMatch("RevealCards", positionsList.size())) {
        return;
    }
    ResetClickListeners();
    // Differs from RearrangeCards in the scale and in passing true where that passes
    // IsBottomUser(), so a robot's hand is laid out like the bottom one in that respect.
    Owner().StartRoutine(LayOutHand(Timers(), ClaimAll(CardRefs()), positionsList, REVEAL_SCALE, false, true,
                                    !IsBottomUser(), Paced(ANIM_TIME), std::move(actionListener)));
}

std::optional<UserPanelController::HintLift> UserPanelController::HintLiftOf(
    const std::vector<Game::Vector2>& positionsList, const CenterBunchCardMap<Card>& table) {
    if (!SlotsMatch("RearrangeHintCards", positionsList.size())) {
        return std::nullopt;
    }
    ResetClickListeners();
    const std::vector<CardWidget*> hand = Cards();
    HintLift lift;
    // The indices refer to the sorted hand, so one index picks both card and slot: hints 1 and 4
    // take positionsList[1] and positionsList[4]. The count check above keeps the slot lookup in
    // step with the hand.
    for (int index : RobotCardLogic::GetHintCards(hand, &table)) {
        lift.cards.push_back(hand[static_cast<std::size_t>(index)]->Element().Ref());
        lift.slots.push_back(positionsList[static_cast<std::size_t>(index)]);
    }
    return lift;
}

void UserPanelController::RearrangeHintCards(const std::vector<Game::Vector2>& positionsList,
                                             const CenterBunchCardMap<Card>& table,
                                             std::function<void()> actionListener, bool newIsFirstTime) {
    if (!IsBottomUser()) {
        return;
    }
    std::optional<HintLift> lift = HintLiftOf(positionsList, table);
    if (!lift) {
        return;
    }
    // No playable card is a normal outcome, so the callback runs at once. A robot's panel or a
    // slot mismatch has returned before this without running it.
    if (lift->cards.empty()) {
        Game::ActionExtension::Run(actionListener);
        return;
    }
    Owner().StartRoutine(LiftHintCards(Timers(), ClaimAll(lift->cards), std::move(lift->slots), HINT_LIFT,
                                       newIsFirstTime, Paced(ANIM_TIME), std::move(actionListener)));
}

platform::Routine UserPanelController::LiftHints(const std::vector<Game::Vector2>& positionsList,
                                                 const CenterBunchCardMap<Card>& table, bool newIsFirstTime) {
    // Keeps two cases apart: no value, for a robot or a mismatch, becomes an invalid routine,
    // while an empty lift becomes NoMove(), which can be awaited.
    std::optional<HintLift> lift = IsBottomUser() ? HintLiftOf(positionsList, table) : std::nullopt;
    if (!lift) {
        return {};
    }
    if (lift->cards.empty()) {
        return NoMove();
    }
    return LiftHintCards(Timers(), ClaimAll(lift->cards), std::move(lift->slots), HINT_LIFT, newIsFirstTime,
                         Paced(ANIM_TIME), {});
}

// Taps on any seat are logged, but only the bottom one plays the sound and raises the event.
void UserPanelController::OnPanelClicked() {
    Game::MyLogger::Log(this, "User Profile Clicked");
    if (!IsBottomUser()) {
        return;
    }
    mServices.Sounds().PlayButtonClickedSound();
    Game::ActionExtension::Run(UserProfileClickEvent, MySeatIndex);
}

}  // namespace Playing
