#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "presentation/CardDeck.h"
#include "presentation/CardWidget.h"
#include "presentation/TableTimings.h"
#include "rules/RobotLevel.h"
#include "rules/RobotPlayer.h"
#include "rules/TableModel.h"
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
class RoundLifecycle;
class TableButtons;
class TableDealer;
class TableOrientation;
class TableStory;
class TableTurnFlow;
class TableSaver;
class TableUndo;
struct TableOptions;

// The table controller: lives on the root of the "PlayingScene" layout, finds
// the table's parts there and starts the table. Its jobs are classes of their
// own, each with the names the table has always used: the turns
// (TableTurnFlow), the deal (TableDealer), the rounds around them
// (RoundLifecycle) and the table's buttons (TableButtons). The round itself
// is the model's (Model()); everything on screen shows it.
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

    // ------------------------------------------------------------ its jobs
    TableTurnFlow& TurnFlow() const { return *mTurnFlow; }
    TableDealer& Dealer() const { return *mDealer; }
    RoundLifecycle& Rounds() const { return *mRounds; }
    TableButtons& Buttons() const { return *mButtons; }
    // Taking back the player's last move.
    TableUndo& Undo() const { return *mUndo; }
    // Keeping the game in progress in the data folder.
    TableSaver& Saver() const { return *mSaver; }

    // --------------------------------------------------- the table's start
    // The table image takes the picture of the stored colour (or of `color`).
    void SetBackground();
    void SetBackground(const std::string& color);
    // The pace from the run's own speed if it has one, else from the stored
    // speed (or from the speed choice "s", "m", "f").
    void ResetSpeed();
    void ResetSpeed(const std::string& speed);
    void InitData();
    // Names the seats, empties what they show and binds their taps.
    void SetUsersData();
    static void LogAnalyticsEvent(std::vector<std::pair<std::string, std::string>> parameters);

    // ---------------------------------------------------- the table's parts
    Game::GameServices& Services() const { return mServices; }
    // The round as the rules see it: hands, piles, the seat to act and the phase.
    TableModel& Model() { return mModel; }
    const TableModel& Model() const { return mModel; }
    // The table's 52 card objects, in the order of the last deal's shuffle.
    CardDeck& Deck() { return mDeck; }
    const CardDeck& Deck() const { return mDeck; }
    // The card object showing a card value; null when the deck lacks it.
    CardWidget* WidgetOf(const Card& card) const { return mDeck.WidgetOf(card); }
    // The four seats, Bottom, Left, Top, Right, and the panel of each.
    const std::vector<UserDataPanel>& UserPanels() const { return mUserPanels; }
    UserPanelController* mUserList(SeatIndex seat) const;
    // Where the seat's hand is laid out from (its panel's marker).
    Game::Vector2 MarkerOf(SeatIndex seat) const;
    CenterSingleBunchCardsController* PileFor(CardSuit suit) const;
    // The card sizes of this table's hands, taken when it starts.
    Game::Vector2 CardSize() const { return mCardSize; }
    Game::Vector2 RobotCardSize() const { return mRobotCardSize; }
    // The game speed's value (1.0 slow, 0.6 medium, 0.3 fast).
    float Speed() const { return mSpeed; }
    // Speed / medium: 1 keeps the documented timings, slow stretches them, fast shortens them.
    float Pace() const { return mPace.Factor(); }
    const TablePace& PaceOf() const { return mPace; }
    // The robots' level at this table: the command line's, else the one last
    // chosen for a custom table.
    RobotLevel RobotsLevel() const { return mRobotLevel; }
    // The card the seat's player lays now (the bottom seat's is the
    // autoplayer's, at its own level); none when it must pass.
    std::optional<Card> ChoiceFor(SeatIndex seat);
    // Each seat's player (by seat value), with its generator's state; a move
    // taken back puts them back as they were.
    const std::vector<RobotPlayer>& Players() const { return mPlayers; }
    void RestorePlayers(std::vector<RobotPlayer> players);
    CardPositionHelper& Positions() const { return *mPositions; }
    HandHistoryRecorder& Recorder() const { return *mRecorder; }
    AutoPlayer* AutoPlay() const { return mAutoPlayer.get(); }
    PendingChoiceCue& ChoiceCue() const { return *mChoiceCue; }
    // The seats' game totals and the last-action strip.
    TableStory& Story() const { return *mStory; }
    KeyboardPlayController& Keyboard() const { return *mKeyboard; }
    // The table's own time: it stands still while a dialog or an advertisement covers the table.
    TableClock& Clock() { return mTableClock; }
    const TableClock& Clock() const { return mTableClock; }
    PlayingSnackbarNotificationHandler* Snackbar() const { return mSnackbar; }
    PlayingUserTurnIndicatorController* TurnIndicator() const { return mTurnIndicator; }
    PlayingRoundInfoController* RoundInfo() const { return mRoundInfo; }
    platform::Button* PassButton() const { return mButtonPass; }
    platform::Button* BackButton() const { return mButtonBack; }
    platform::Button* ScoreBoardButton() const { return mButtonScoreBoard; }
    platform::Button* UndoButton() const { return mButtonUndo; }
    platform::Toggle* RoundInfoToggle() const { return mToggleRoundInfo; }
    platform::Element* RoundInfoPanel() const { return mRoundInfoPanel; }
    platform::Element* RoundInfoDismiss() const { return mRoundInfoDismiss; }
    platform::Element* CardsParentContainer() const { return mCardsParentContainer; }
    void PlayClick();

    // Runs `action` later only while this table still exists.
    std::function<void()> WhileAlive(std::function<void()> action) const;
    template <class Arg, class F>
    std::function<void(Arg)> WhileAliveWithArg(F action) const {
        return [alive = mAlive, action = std::move(action)](Arg value) {
            if (alive.Get() != nullptr) {
                action(value);
            }
        };
    }

    // ------------------------------------- the names the table's tests use
    void DoOnButtonPassClicked();
    bool HintsShown() const;
    bool HasPendingChoice() const;
    void PressTrophy();

private:
    void FindLayoutParts();
    // The robots' level: a continued game's own, else the run's, else the one last chosen.
    void ChoosePlayers(const TableOptions& options, std::optional<RobotLevel> continued);
    // The table stands still while the screen stack holds a dialog over it.
    void FollowTheScreenStack();
    // A new window size: a tall window gets the table's portrait places, and
    // the hands are laid out again (the player's with its hint lift on the
    // player's turn; the robots' when the places changed).
    void RelayHandForNewView();
    // Arranges the table for the canvas's shape; true when anything moved.
    bool ApplyOrientation();
    void ApplySpeed(float speed);

    Game::GameServices& mServices;
    platform::Application& mApp;
    platform::ElementRef mAlive;
    TableClock mTableClock;
    TableModel mModel;
    CardDeck mDeck;
    TablePace mPace;
    std::unique_ptr<CardPositionHelper> mPositions;
    std::unique_ptr<TableOrientation> mOrientation;
    std::array<std::unique_ptr<CenterSingleBunchCardsController>, 4> mPiles;
    std::vector<UserDataPanel> mUserPanels;
    Game::Vector2 mCardSize;
    Game::Vector2 mRobotCardSize;
    float mSpeed = MEDIUM_SPEED;
    RobotLevel mRobotLevel = RobotLevel::NORMAL;
    std::vector<RobotPlayer> mPlayers;  // by seat value
    std::unique_ptr<HandHistoryRecorder> mRecorder;
    std::unique_ptr<AutoPlayer> mAutoPlayer;
    std::unique_ptr<KeyboardPlayController> mKeyboard;
    std::unique_ptr<PendingChoiceCue> mChoiceCue;
    std::unique_ptr<TableStory> mStory;  // the seats' game totals and the last-action strip
    std::unique_ptr<TableTurnFlow> mTurnFlow;
    std::unique_ptr<TableDealer> mDealer;
    std::unique_ptr<RoundLifecycle> mRounds;
    std::unique_ptr<TableButtons> mButtons;
    std::unique_ptr<TableUndo> mUndo;
    std::unique_ptr<TableSaver> mSaver;

    platform::Button* mButtonPass = nullptr;
    platform::Button* mButtonBack = nullptr;
    platform::Button* mButtonScoreBoard = nullptr;
    platform::Button* mButtonUndo = nullptr;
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
