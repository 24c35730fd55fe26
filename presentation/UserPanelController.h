#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Component.h"
#include "platform/ElementRef.h"
#include "presentation/CardWidget.h"
#include "presentation/TableTimings.h"
#include "rules/CenterBunchCardMap.h"
#include "rules/SeatIndex.h"

namespace Game {
class GameServices;
class TimerHelper;
}  // namespace Game

namespace platform {
class Element;
class Text;
}  // namespace platform

namespace Playing {

// One seat of the table: its hand, its name and card count, its "PASS"
// bubble, and the moves that bring the hand's cards to their places. The
// panel borrows its cards from the table's deck; it never decides a rule.
class UserPanelController final : public platform::Component {
public:
    static constexpr float ANIM_TIME = TableTimings::HAND_CARD_MOVE;    // per card of a rearrange
    static constexpr float CHAT_VIEW_TIME = TableTimings::PASS_BUBBLE;  // the bubble's stay
    static constexpr float HINT_LIFT = 25.0f;
    static constexpr float REVEAL_SCALE = 0.5f;  // a robot's hand shown at a round's end

    UserPanelController(platform::Element& owner, Game::GameServices& services);

    // Raised when a card of this hand is double-tapped: the card and its hand index.
    std::function<void(CardWidget*, int)> OnDoubleClicked;
    // Raised with this panel's seat when the bottom panel is tapped.
    std::function<void(SeatIndex)> UserProfileClickEvent;

    SeatIndex MySeatIndex = SeatIndex::BottomSeatIndex;
    std::string Name;
    std::vector<CardWidget*> Cards;

    bool IsBottomUser() const { return MySeatIndex == SeatIndex::BottomSeatIndex; }
    void SetSeat(SeatIndex seat) { MySeatIndex = seat; }

    void AddCards(CardWidget* card);
    void AddCards(const std::vector<CardWidget*>& cards);
    // The card at index, taken out of the hand; null for -1 or an index outside it.
    CardWidget* RemoveCards(int index);
    void RemoveCards(CardWidget* card);
    void RemoveAllCards();
    void ClearDataNewRound();
    int TotalCards() const { return static_cast<int>(Cards.size()); }
    int GetPoints() const;

    void SetName(const std::string& name);
    void SetNameOnView();
    void SetPointsOnView();
    // The seat's running game total, shown beside its card count.
    void SetGameTotal(int total);
    void ResetClickListeners();
    void OnDoubleClickListener(int index);

    void ShowChatView(const std::string& message, std::function<void()> OnComplete);
    void HideChatView();

    // Moves every card to its slot, one after the other, then waits and calls back.
    void RearrangeCards(const std::vector<Game::Vector2>& positionsList, std::function<void()> actionListener,
                        bool newIsFirstTime);
    // The same moves at REVEAL_SCALE, leaving the cards face up: at a round's
    // end a robot's hand is shown so the player sees where its points came from.
    void RevealCards(const std::vector<Game::Vector2>& positionsList, std::function<void()> actionListener);
    // Bottom seat only: tints and lifts every playable card, then calls back.
    void RearrangeHintCards(const std::vector<Game::Vector2>& positionsList,
                            const CenterBunchCardMap<Card>& table, std::function<void()> actionListener,
                            bool newIsFirstTime);

    // The table's pace: it stretches every pause of the panel (card moves,
    // the wait after them, the bubble). Until set, the written timings hold.
    void SetPace(const TablePace& pace) { mPace = &pace; }
    // The timers the panel's moves and bubble count on: the table's own time
    // (it stands still while a dialog covers the table). Until set, the app's.
    void SetTableTimers(const Game::TimerHelper& timers) { mTimers = &timers; }
    // The turn marker of the seat: shown while this seat is to act.
    void SetTurnMarker(bool shown);

    // What this seat did last, kept in view until its next turn: the card it
    // laid (outlined on its pile) or a "passed" mark on the panel.
    void MarkLastPlay(CardWidget* card);
    void MarkPassed();
    void ClearLastAction();
    bool HasPassedMark() const;
    CardWidget* LastPlayed() const;

private:
    void OnPanelClicked();
    std::vector<platform::ElementRef> CardRefs() const;

    Game::GameServices& mServices;
    platform::Text* mNameText = nullptr;
    platform::Text* mPointsText = nullptr;
    platform::Text* mGameTotalText = nullptr;
    platform::Element* mChatView = nullptr;
    platform::Text* mChatText = nullptr;
    platform::Element* mTurnMarker = nullptr;
    platform::Element* mPassedMark = nullptr;
    platform::ElementRef mLastPlayed;
    float Paced(float seconds) const { return mPace ? mPace->Paced(seconds) : seconds; }
    const Game::TimerHelper& Timers() const;
    const TablePace* mPace = nullptr;
    const Game::TimerHelper* mTimers = nullptr;
};

}  // namespace Playing
