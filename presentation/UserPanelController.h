#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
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

class CardDeck;
class TableModel;

// One seat of the table: its hand, its name and card count, its "PASS"
// bubble, and the moves that bring the hand's cards to their places. The
// hand is the table model's: the panel shows the seat's cards there, each by
// its widget in the table's deck, and keeps no list of its own. It never
// decides a rule.
class UserPanelController final : public platform::Component {
public:
    static constexpr float ANIM_TIME = TableTimings::HAND_CARD_MOVE;    // per card of a rearrange
    static constexpr float CHAT_VIEW_TIME = TableTimings::PASS_BUBBLE;  // the bubble's stay
    static constexpr float HINT_LIFT = 25.0f;
    static constexpr float REVEAL_SCALE = 0.5f;  // a robot's hand shown at a round's end

    UserPanelController(platform::Element& owner, Game::GameServices& services);

    // Raised when a card of this hand is double-tapped: the card and its hand index.
    std::function<void(CardWidget*, int)> OnDoubleClicked;
    // Whether a card of this hand may be dragged now, asked as a drag begins and while it lasts.
    std::function<bool()> MayDragCards;
    // Raised when a dragged card of this hand is let go at a stage point:
    // true when it was laid there, else it flies back into the hand.
    std::function<bool(CardWidget*, Game::Vector2)> OnCardDropped;
    // Raised with this panel's seat when the bottom panel is tapped.
    std::function<void(SeatIndex)> UserProfileClickEvent;

    SeatIndex MySeatIndex = SeatIndex::BottomSeatIndex;
    std::string Name;

    bool IsBottomUser() const { return MySeatIndex == SeatIndex::BottomSeatIndex; }
    void SetSeat(SeatIndex seat) { MySeatIndex = seat; }

    // Where the hand comes from: this seat's hand in `model`, shown by the
    // widgets of `deck` (both the table's, outliving the panel's use of them).
    void ShowHandOf(const TableModel& model, const CardDeck& deck);
    // The hand's cards in hand order (the display order, left to right).
    std::vector<CardWidget*> Cards() const;
    // Before a new deal: the last action's marks go, the empty hand shows.
    void ClearDataNewRound();
    int TotalCards() const;
    int GetPoints() const;

    void SetName(const std::string& name);
    void SetNameOnView();
    void SetPointsOnView();
    // The seat's running game total, shown beside its card count.
    void SetGameTotal(int total);
    void ResetClickListeners();
    void OnDoubleClickListener(int index);

    void ShowChatView(const std::string& message, std::function<void()> OnComplete);
    // The bubble as a routine to await: shown, hidden again after its stay.
    // The text by value: the routine runs after its caller's temporaries are gone.
    platform::Routine ChatView(std::string message);
    void HideChatView();

    // Moves every card to its slot, one after the other, then waits and calls back.
    void RearrangeCards(const std::vector<Game::Vector2>& positionsList, std::function<void()> actionListener,
                        bool newIsFirstTime);
    // The same moves as a routine to await. An invalid routine when the slots
    // do not match the hand (logged): nothing moves and nothing follows.
    platform::Routine Rearrange(const std::vector<Game::Vector2>& positionsList, bool newIsFirstTime);
    // The same moves at REVEAL_SCALE, leaving the cards face up: at a round's
    // end a robot's hand is shown so the player sees where its points came from.
    void RevealCards(const std::vector<Game::Vector2>& positionsList, std::function<void()> actionListener);
    // Bottom seat only: tints and lifts every playable card, then calls back.
    void RearrangeHintCards(const std::vector<Game::Vector2>& positionsList,
                            const CenterBunchCardMap<Card>& table, std::function<void()> actionListener,
                            bool newIsFirstTime);
    // The hint lift as a routine to await (it ends at once when no card is
    // playable). Invalid for a robot's panel, and when the slots do not match
    // the hand (logged): nothing moves and nothing follows.
    platform::Routine LiftHints(const std::vector<Game::Vector2>& positionsList,
                                const CenterBunchCardMap<Card>& table, bool newIsFirstTime);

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
    bool SlotsMatch(const char* operation, std::size_t slots) const;
    // The playable cards and their slots; none when the slots do not match the hand.
    struct HintLift {
        std::vector<platform::ElementRef> cards;
        std::vector<Game::Vector2> slots;
    };
    std::optional<HintLift> HintLiftOf(const std::vector<Game::Vector2>& positionsList,
                                       const CenterBunchCardMap<Card>& table);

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
    const TableModel* mModel = nullptr;
    const CardDeck* mDeck = nullptr;
};

}  // namespace Playing
