#include "presentation/UserPanelController.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/core/MyLogger.h"
#include "common/timing/DoubleClickEventListener.h"
#include "common/timing/TimerHelper.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Element.h"
#include "platform/Text.h"
#include "presentation/CardMotion.h"
#include "presentation/GameServices.h"
#include "rules/HandOrder.h"
#include "rules/RobotCardLogic.h"
#include "settings/ColorManger.h"
#include "settings/MySoundManager.h"

namespace Playing {

namespace {

template <class T>
T* ComponentOf(platform::Element& root, const char* name) {
    platform::Element* element = root.FindDescendant(name);
    return element ? element->GetComponent<T>() : nullptr;
}

CardWidget* WidgetOf(const platform::ElementRef& ref) {
    platform::Element* element = ref.Get();
    return element ? element->GetComponent<CardWidget>() : nullptr;
}

struct CardMove {
    CardClaim claim;
    Game::Vector2 from;
    Game::Vector2 to;
    float fromScale = 1.0f;
    float toScale = 1.0f;
};

// Moves one card linearly from where it is to its slot.
platform::Routine MoveCard(Game::TimerHelper timer, double startTime, float duration, CardMove move) {
    return MoveCardTo(timer, move.claim, {move.to, move.toScale, std::nullopt}, duration, {}, startTime,
                      {move.from, move.fromScale});
}

// Takes a card's start values when its turn to move comes, so a card moved by
// someone else meanwhile starts from where it really is.
CardMove StartOf(const CardClaim& claim, Game::Vector2 to, float toScale, bool raise) {
    CardMove move{claim, to, to, toScale, toScale};
    if (platform::Element* element = claim.Held()) {
        move.from = element->Position();
        move.fromScale = element->Scale();
        if (raise) {
            move.fromScale = CardWidget::FLOAT_CENTER_CARD_SCALE;
            element->SetAsLastSibling();
        }
    }
    return move;
}

std::vector<CardClaim> ClaimAll(const std::vector<platform::ElementRef>& cards) {
    std::vector<CardClaim> claims;
    claims.reserve(cards.size());
    for (const auto& card : cards) {
        claims.push_back(CardClaim::Take(card));
    }
    return claims;
}

// What a hand's cards show once its lay-out has ended: their places and
// scale, their face and their tint. A lay-out stopped before its end (its host
// hidden or gone) gives it at once to every card it still holds. The claims
// and slots are the lay-out's own, in the same routine frame.
struct HandEnd {
    const std::vector<CardClaim>& claims;
    const std::vector<Game::Vector2>& slots;
    float scale = 1.0f;
    std::optional<bool> faceUp;           // none: the face stays as it is
    std::optional<platform::Color> tint;  // none: no tint

    void Apply() const {
        for (std::size_t i = 0; i < claims.size(); ++i) {
            CardWidget* widget = claims[i].HeldWidget();
            if (widget == nullptr) {
                continue;
            }
            PlaceCard(widget->Element(), {slots[i], scale, std::nullopt});
            if (faceUp) {
                *faceUp ? widget->ShowFrontPanel() : widget->ShowBackground();
            }
            tint ? widget->SetColorFilter(*tint) : widget->ClearColorFilter();
        }
    }
};

struct HandEndOnCut {
    const HandEnd& end;
    bool ended = false;

    explicit HandEndOnCut(const HandEnd& handEnd) : end(handEnd) {}

    HandEndOnCut(const HandEndOnCut&) = delete;
    HandEndOnCut& operator=(const HandEndOnCut&) = delete;
    ~HandEndOnCut() {
        if (!ended) {
            end.Apply();
        }
    }
};

// `movesAlone`: nothing but this lay-out writes the cards meanwhile (a robot's
// hand: no pointer feedback on them). With no card raised either (raising
// reorders the table's cards as each move starts), one card's move ending and
// the next one's start are then only samples (platform::SampleOnlyUntil).
platform::Routine RearrangeRoutine(Game::TimerHelper timer, std::vector<CardClaim> claims,
                                   std::vector<Game::Vector2> slots, float targetScale, bool newIsFirstTime,
                                   bool faceUp, bool movesAlone, float stepTime,
                                   std::function<void()> actionListener) {
    const HandEnd end{claims, slots, targetScale, faceUp, std::nullopt};
    HandEndOnCut endOnCut{end};
    // Each move starts at the previous one's planned end, so the chain keeps
    // its total time whichever fixed step each move ends on.
    double startTime = timer.Now();
    // Up to the last card's start (reckoned as the loop below reckons it); a
    // scope that ends now is none.
    double lastStart = startTime;
    for (std::size_t i = 1; i < claims.size(); ++i) {
        lastStart += static_cast<double>(stepTime);
    }
    const bool samplesOnly = movesAlone && !newIsFirstTime;
    platform::SamplingScopeAwaiter samples = timer.SampleOnlyUntil(samplesOnly ? lastStart : startTime);
    const platform::SamplingScope scope = co_await samples;
    for (std::size_t i = 0; i < claims.size(); ++i) {
        if (CardWidget* widget = claims[i].HeldWidget()) {
            widget->ClearColorFilter();
        }
        platform::Routine step =
            MoveCard(timer, startTime, stepTime, StartOf(claims[i], slots[i], targetScale, newIsFirstTime));
        co_await step;
        startTime += static_cast<double>(stepTime);
    }
    platform::RoutineWaitAwaiter settle =
        timer.WaitFor(std::max(0.0, startTime + static_cast<double>(stepTime) - timer.Now()));
    co_await settle;
    endOnCut.ended = true;
    for (const CardClaim& claim : claims) {
        if (CardWidget* widget = claim.HeldWidget()) {
            faceUp ? widget->ShowFrontPanel() : widget->ShowBackground();
        }
    }
    if (actionListener) {
        actionListener();
    }
}

platform::Routine HintRoutine(Game::TimerHelper timer, std::vector<CardClaim> claims,
                              std::vector<Game::Vector2> slots, bool newIsFirstTime, float stepTime,
                              std::function<void()> actionListener) {
    std::vector<Game::Vector2> lifted = slots;
    for (auto& slot : lifted) {
        slot.y += UserPanelController::HINT_LIFT;
    }
    const HandEnd end{claims, lifted, CardWidget::FLOAT_BOTTOM_SCALE, std::nullopt,
                      Game::ColorManger::CardHintYellow};
    HandEndOnCut endOnCut{end};
    double startTime = timer.Now();
    for (std::size_t i = 0; i < claims.size(); ++i) {
        CardWidget* widget = claims[i].HeldWidget();
        if (widget == nullptr) {
            continue;
        }
        widget->SetColorFilter(Game::ColorManger::CardHintYellow);
        CardMove move = StartOf(claims[i], lifted[i], CardWidget::FLOAT_BOTTOM_SCALE, newIsFirstTime);
        move.from = slots[i];
        platform::Routine step = MoveCard(timer, startTime, stepTime, move);
        co_await step;
        startTime += static_cast<double>(stepTime);
    }
    platform::RoutineWaitAwaiter settle =
        timer.WaitFor(std::max(0.0, startTime + static_cast<double>(stepTime) - timer.Now()));
    co_await settle;
    endOnCut.ended = true;
    if (actionListener) {
        actionListener();
    }
}

}  // namespace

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

void UserPanelController::AddCards(CardWidget* card) {
    if (card != nullptr) {
        Cards.push_back(card);
    }
    SetPointsOnView();
}

void UserPanelController::AddCards(const std::vector<CardWidget*>& cards) {
    for (CardWidget* card : cards) {
        if (card != nullptr) {
            Cards.push_back(card);
        }
    }
    SetPointsOnView();
}

CardWidget* UserPanelController::RemoveCards(int index) {
    CardWidget* removed = nullptr;
    if (index >= 0 && index < TotalCards()) {
        removed = Cards[static_cast<std::size_t>(index)];
        Cards.erase(Cards.begin() + index);
    }
    SetPointsOnView();
    return removed;
}

void UserPanelController::RemoveCards(CardWidget* card) {
    std::erase(Cards, card);
    SetPointsOnView();
}

void UserPanelController::RemoveAllCards() {
    Cards.clear();
    SetPointsOnView();
}

void UserPanelController::ClearDataNewRound() {
    Cards.clear();
    ClearLastAction();
    SetPointsOnView();
}

int UserPanelController::GetPoints() const {
    return GetHandPoints(Cards);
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

void UserPanelController::SetPointsOnView() {
    if (mPointsText != nullptr) {
        mPointsText->SetText(std::to_string(Cards.size()));
    }
    ResetClickListeners();
}

void UserPanelController::SetGameTotal(int total) {
    if (mGameTotalText != nullptr) {
        mGameTotalText->SetText(std::to_string(total));
    }
}

void UserPanelController::ResetClickListeners() {
    for (std::size_t i = 0; i < Cards.size(); ++i) {
        CardWidget* card = Cards[i];
        if (card->DoubleTap != nullptr) {
            card->DoubleTap->OnDoubleClick = [this](int index) { OnDoubleClickListener(index); };
        }
        card->SetBottomAnimationListener(static_cast<int>(i), IsBottomUser());
    }
}

void UserPanelController::OnDoubleClickListener(int index) {
    if (OnDoubleClicked && index >= 0 && index < TotalCards()) {
        OnDoubleClicked(Cards[static_cast<std::size_t>(index)], index);
    }
}

void UserPanelController::ShowChatView(const std::string& message, std::function<void()> OnComplete) {
    if (mChatView == nullptr) {
        if (OnComplete) {
            OnComplete();
        }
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
        if (OnComplete) {
            OnComplete();
        }
    });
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

void UserPanelController::MarkLastPlay(CardWidget* card) {
    ClearLastAction();
    if (card != nullptr) {
        card->SetLastPlayMark(true);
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
    refs.reserve(Cards.size());
    for (CardWidget* card : Cards) {
        refs.push_back(card->Element().Ref());
    }
    return refs;
}

void UserPanelController::RearrangeCards(const std::vector<Game::Vector2>& positionsList,
                                         std::function<void()> actionListener, bool newIsFirstTime) {
    if (positionsList.size() != Cards.size()) {
        Game::MyLogger::Log(this,
                            fmt::format("RearrangeCards==>Total Positions Count [{0}] , TotalCards [{1}]",
                                        positionsList.size(), Cards.size()));
        return;
    }
    SortHand(Cards);
    ResetClickListeners();
    const float targetScale = IsBottomUser() ? CardWidget::FLOAT_BOTTOM_SCALE : CardWidget::FLOAT_ROBOT_SCALE;
    Owner().StartRoutine(RearrangeRoutine(Timers(), ClaimAll(CardRefs()), positionsList, targetScale,
                                          newIsFirstTime, IsBottomUser(), !IsBottomUser(), Paced(ANIM_TIME),
                                          std::move(actionListener)));
}

void UserPanelController::RevealCards(const std::vector<Game::Vector2>& positionsList,
                                      std::function<void()> actionListener) {
    if (positionsList.size() != Cards.size()) {
        Game::MyLogger::Log(this, fmt::format("RevealCards==>Total Positions Count [{0}] , TotalCards [{1}]",
                                              positionsList.size(), Cards.size()));
        return;
    }
    SortHand(Cards);
    ResetClickListeners();
    Owner().StartRoutine(RearrangeRoutine(Timers(), ClaimAll(CardRefs()), positionsList, REVEAL_SCALE, false,
                                          true, !IsBottomUser(), Paced(ANIM_TIME),
                                          std::move(actionListener)));
}

void UserPanelController::RearrangeHintCards(const std::vector<Game::Vector2>& positionsList,
                                             const CenterBunchCardMap<Card>& table,
                                             std::function<void()> actionListener, bool newIsFirstTime) {
    if (!IsBottomUser()) {
        return;
    }
    if (positionsList.size() != Cards.size()) {
        Game::MyLogger::Log(this,
                            fmt::format("RearrangeHintCards==>Total Positions Count [{0}] , TotalCards [{1}]",
                                        positionsList.size(), Cards.size()));
        return;
    }
    SortHand(Cards);
    ResetClickListeners();
    const std::vector<int> hints = RobotCardLogic::GetHintCards(Cards, &table);
    if (hints.empty()) {
        if (actionListener) {
            actionListener();
        }
        return;
    }
    std::vector<platform::ElementRef> cards;
    std::vector<Game::Vector2> slots;
    for (int index : hints) {
        cards.push_back(Cards[static_cast<std::size_t>(index)]->Element().Ref());
        slots.push_back(positionsList[static_cast<std::size_t>(index)]);
    }
    Owner().StartRoutine(HintRoutine(Timers(), ClaimAll(cards), std::move(slots), newIsFirstTime,
                                     Paced(ANIM_TIME), std::move(actionListener)));
}

void UserPanelController::OnPanelClicked() {
    Game::MyLogger::Log(this, "User Profile Clicked");
    if (!IsBottomUser()) {
        return;
    }
    mServices.Sounds().PlayButtonClickedSound();
    if (UserProfileClickEvent) {
        UserProfileClickEvent(MySeatIndex);
    }
}

}  // namespace Playing
