#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Component.h"
#include "platform/ElementRef.h"
#include "platform/Routine.h"
#include "presentation/CardDeck.h"
#include "presentation/CardWidget.h"
#include "presentation/ScoreBoardContract.h"
#include "presentation/TableTimings.h"
#include "rules/CenterBunchCardMap.h"
#include "rules/RobotLevel.h"
#include "rules/RobotPlayer.h"
#include "rules/ScoreBoardDataContainer.h"
#include "rules/TableModel.h"
#include "table/EventMessage.h"
#include "table/TableClock.h"
#include "table/UserDataPanel.h"

namespace Game {
class GameServices;
}

namespace platform {
class Application;
class Button;
class Element;
class Toggle;
}  // namespace platform

namespace Playing {

class AutoPlayer;
class CardPositionHelper;
class CenterSingleBunchCardsController;
class HandHistoryRecorder;
class KeyboardPlayController;
class PendingChoiceCue;
class PlayingRoundInfoController;
class PlayingSnackbarNotificationHandler;
class PlayingUserTurnIndicatorController;
class TableOrientation;
class TableStory;
struct TableOptions;

// The table controller: lives on the root of the "PlayingScene" layout and
// drives the table from its opening to the player leaving it. Every step of a
// round starts the next from a completion callback (an animation, a delay or
// the player's input); nothing polls.
class PlayingController : public platform::Component {
public:
    static constexpr const char* SCENE = "PlayingScene";
    static constexpr const char* LANDSCAPE_LAYOUT = "PlayingSceneLandscape";
    static constexpr const char* PORTRAIT_LAYOUT = "PlayingScenePortrait";
    static constexpr float MEDIUM_SPEED = TableTimings::MEDIUM_SPEED;
    static constexpr float FIRST_DEAL_DELAY = TableTimings::FIRST_DEAL_DELAY;
    static constexpr float NEW_ROUND_DEAL_DELAY = TableTimings::NEW_ROUND_DEAL_DELAY;
    static constexpr float GATHER_TIME = TableTimings::GATHER_TIME;
    static constexpr float SCORE_BOARD_DELAY = TableTimings::SCORE_BOARD_DELAY;

    // Reads the services' table options and starts the table.
    PlayingController(platform::Element& sceneRoot, Game::GameServices& services);
    ~PlayingController() override;

    // The card sizes of this table's hands, taken when it starts.
    Game::Vector2 CardSize;
    Game::Vector2 RobotCardSize;

    std::function<void(const EventMessage*)> playingEventMessageHandler;
    std::vector<UserDataPanel> UserPanels;
    float Speed = MEDIUM_SPEED;
    bool canShowScoreBoardCloseAd = false;

    // ------------------------------------------------------- turn flow
    void InitEventMessageHandler();
    void MsgTurnToSeat(SeatIndex seat);
    void MakeFirstCardTurn();
    void HandleBottomTurn();
    // The robot's move, played out: the card laid and settled, or its pass.
    platform::Routine HandleRobotTurn(SeatIndex seat);
    void HandleButtonPass(bool setActive, bool showTurnNotification);
    void DoOnButtonPassClicked();
    void UserThrowCard(CardWidget* targetCard, int index);
    // A move the model accepted, played out: the laid card (if any) flies to
    // its pile and is recorded, the seat's hand closes up, then CheckWinner.
    platform::Routine AddCardToCenterBunch(SeatIndex seat, MoveResult move);
    void CheckWinner();
    UserPanelController* mUserList(SeatIndex seat) const;
    void RearrangeBottomUserCards(bool IsFirstTime, std::function<void()> action);
    void RearrangeBottomUserHintCards(std::function<void()> action);
    void RearrangeRobotCards(SeatIndex seat, std::function<void()> action, bool newIsFirstTime);
    static void LogAnalyticsEvent(std::vector<std::pair<std::string, std::string>> parameters);

    // -------------------------------------------------- round lifecycle
    void SetClickEvent();
    void SetBackground();
    void ResetSpeed();
    void InitData();
    void SetUsersData();
    void StartGame(float timeDelay);
    void DealCards();
    void Generate52Cards();
    void ResetCardPositionsOnStart(std::function<void()> action);
    void RearrangeAllRobotCardsOnGameEnd(std::function<void()> action);
    void HandleWinner();
    void OpenScoreActivity(bool fromButtonClick, bool isEndGame);
    void OnScoreBoardChoice(SCORE_BUTTON_EVENTS choice, bool isEndGame);
    void StartNewRound();
    void StartNewGame();
    void ClearDataForNewRound();
    void ClosePlaying();
    void OnButtonBackClicked();
    void OnBackPressed();
    void OnButtonScoreBoardClicked();
    void OnButtonRoundInfoToggled(bool isToggleOn, bool playSound);
    void SetRoundInfoData();
    // The hint switch applies at once: while the player is to act, the
    // playable cards are lit and lifted (on) or put back (off) now, not at
    // the next turn.
    void ApplyShowHints(bool show);
    // Whether the playable cards are lit now: hints on and the player to act.
    bool HintsShown() const;

    // ---------------------------------------------------- for the table's parts
    // The round as the rules see it: hands, piles, the seat to act and the phase.
    TableModel& Model() { return mModel; }
    const TableModel& Model() const { return mModel; }
    // The robots' level at this table: the command line's, else the one last
    // chosen for a custom table.
    RobotLevel RobotsLevel() const { return mRobotLevel; }
    // The card the seat's player lays now (the bottom seat's is the
    // autoplayer's, at its own level); none when it must pass.
    std::optional<Card> ChoiceFor(SeatIndex seat);
    // The card object showing a card value; null when the deck lacks it.
    CardWidget* WidgetOf(const Card& card) const { return mDeck.WidgetOf(card); }
    // The table's 52 card objects, in the order of the last deal's shuffle.
    const CardDeck& Deck() const { return mDeck; }
    CardPositionHelper& Positions() const { return *mPositions; }
    PlayingSnackbarNotificationHandler* Snackbar() const { return mSnackbar; }
    PlayingUserTurnIndicatorController* TurnIndicator() const { return mTurnIndicator; }
    platform::Button* PassButton() const { return mButtonPass; }
    // Speed / medium: 1 keeps the documented timings, slow stretches them, fast shortens them.
    float Pace() const { return mPace.Factor(); }
    KeyboardPlayController& Keyboard() const { return *mKeyboard; }
    // The table's own time: it stands still while a dialog or an advertisement covers the table.
    const TableClock& Clock() const { return mTableClock; }
    // A round's board was closed without its choice (back), which the trophy brings back.
    bool HasPendingChoice() const;
    // Presses the trophy (the score button), as a tap does.
    void PressTrophy();

private:
    void FindLayoutParts();
    void ChoosePlayers(const TableOptions& options);
    // The table stands still while the screen stack holds a dialog over it.
    void FollowTheScreenStack();
    void DealOut();
    // The hands of the next deal: the stacked deal of the options, or the
    // shuffled deck cut in four.
    std::array<TableModel::Hand, 4> NextHands();
    void PlayClick();
    void LayOutHandsAfterDeal();
    // A new window size: a tall window gets the table's portrait places, and
    // the hands are laid out again (the player's with its hint lift on the
    // player's turn; the robots' when the places changed).
    void RelayHandForNewView();
    // Arranges the table for the canvas's shape; true when anything moved.
    bool ApplyOrientation();
    // A robot's hand face up and larger, kept inside the canvas.
    void RevealRobotCards(SeatIndex seat, std::function<void()> action);
    void OnChoiceNextStep(bool showAd, const std::optional<std::string>& placement,
                          std::function<void()> next);
    // The steps of a round's end, in the order OpenScoreActivity takes them.
    void UpdateGameStatistics(bool bottomWon);
    void CountGamePlayed();
    void ReportFinishedGame(bool bottomWon, int totalRounds);
    void RecordFinishedGame(int totalRounds, const std::vector<SeatIndex>& ranking);
    void AskForScoreBoardAd();
    void ShowScoreBoardAfterDelay(bool fromButtonClick, bool isEndGame, float delay);
    // The board went away: when its choice still waits, the table says so.
    void OnScoreBoardClosed();
    void CountFinishedGame();
    void ShowTurnOf(SeatIndex seat);
    // A seat's turn from its turn message: its hand laid out (the player's
    // lit), then the robot's move or the player's wait for input.
    platform::Routine TakeTurn(SeatIndex seat);
    // An accepted pass: the seat's "PASS" bubble, then the next seat's turn.
    platform::Routine Passed(SeatIndex seat, MoveResult move);
    // The seat's hand laid out again as a routine to await; invalid when no panel shows it.
    platform::Routine HandLayout(SeatIndex seat);
    // The player's playable cards lit and lifted, as a routine to await.
    platform::Routine BottomHintLift();
    // Where the seat's cards go for its hand's size now.
    std::vector<Game::Vector2> HandSlots(SeatIndex seat) const;
    // A hand's lay-out begins: its log line, and the deal sound for a first one.
    void LogHandLayout(SeatIndex seat, bool firstTime);
    CenterSingleBunchCardsController* PileFor(CardSuit suit) const;
    // Keeps what the seat of an accepted move did in view until its next turn.
    void MarkLastAction(const MoveResult& move);
    std::array<std::string, 4> SeatNames() const;
    Game::Vector2 MarkerOf(SeatIndex seat) const;
    // Runs `action` later only while this table still exists.
    std::function<void()> WhileAlive(std::function<void()> action);
    template <class Arg, class F>
    std::function<void(Arg)> WhileAliveWithArg(F action) {
        return [alive = mAlive, action = std::move(action)](Arg value) {
            if (alive.Get() != nullptr) {
                action(value);
            }
        };
    }

    Game::GameServices& mServices;
    platform::Application& mApp;
    platform::ElementRef mAlive;
    TableClock mTableClock;
    std::unique_ptr<CardPositionHelper> mPositions;
    std::unique_ptr<TableOrientation> mOrientation;
    std::array<std::unique_ptr<CenterSingleBunchCardsController>, 4> mPiles;
    TableModel mModel;
    CardDeck mDeck;
    RobotLevel mRobotLevel = RobotLevel::NORMAL;
    std::vector<RobotPlayer> mPlayers;  // by seat value
    TablePace mPace;
    // Set from a round's end until the player chooses on the board (true when
    // the game ended): while set, the score button reopens the board with its choice.
    std::optional<bool> mPendingChoiceIsEndGame;
    ScoreBoardDataContainer mScoreBoardData;
    std::unique_ptr<HandHistoryRecorder> mRecorder;
    std::unique_ptr<AutoPlayer> mAutoPlayer;
    std::unique_ptr<KeyboardPlayController> mKeyboard;
    std::unique_ptr<PendingChoiceCue> mChoiceCue;
    std::unique_ptr<TableStory> mStory;  // the seats' game totals and the last-action strip

    platform::Button* mButtonPass = nullptr;
    platform::Button* mButtonBack = nullptr;
    platform::Button* mButtonScoreBoard = nullptr;
    platform::Toggle* mToggleRoundInfo = nullptr;
    platform::Element* mImageBackground = nullptr;
    platform::Element* mCardsParentContainer = nullptr;
    platform::Element* mRoundInfoPanel = nullptr;
    platform::Element* mRoundInfoDismiss = nullptr;
    PlayingUserTurnIndicatorController* mTurnIndicator = nullptr;
    PlayingSnackbarNotificationHandler* mSnackbar = nullptr;
    PlayingRoundInfoController* mRoundInfo = nullptr;
};

}  // namespace Playing
