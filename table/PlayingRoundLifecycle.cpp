// The round lifecycle of PlayingController: scoring a won round, the score
// board and the player's choice after it, new rounds and games, leaving the
// table, and the table's own buttons.
#include <fmt/format.h>

#include <algorithm>

#include "backend/OnlineServices.h"
#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "common/timing/TimerHelper.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Stage.h"
#include "platform/Toggle.h"
#include "presentation/CardPositionHelper.h"
#include "presentation/GameServices.h"
#include "presentation/PlayingRoundInfoController.h"
#include "presentation/TableOptions.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/PlayingMenuContract.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "services/AdsManager.h"
#include "services/ReminderServices.h"
#include "settings/GameSpeed.h"
#include "settings/GameStatisticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "settings/ScreenBackground.h"
#include "table/AutoPlayer.h"
#include "table/CenterSingleBunchCardsController.h"
#include "table/HandHistoryRecorder.h"
#include "table/PendingChoiceCue.h"
#include "table/PlayingController.h"
#include "table/TableStory.h"

namespace Playing {

namespace {

using Prefs = Game::LocalDataPreferenceManager;

}  // namespace

// The robots' hands are re-laid face up at a round's end: the points each
// seat scores are the cards the player sees left.
void PlayingController::RearrangeAllRobotCardsOnGameEnd(std::function<void()> action) {
    // The seats turn over one after another: right, then top, then left. Each reveal is started
    // from the callback of the one before, and the caller's action is handed to the last, so it
    // belongs after the left seat's cards and not beside the first ones.
    RevealRobotCards(SeatIndex::RightSeatIndex, [this, action] {
        RevealRobotCards(SeatIndex::TopSeatIndex,
                         [this, action] { RevealRobotCards(SeatIndex::LeftSeatIndex, action); });
    });
}

// Lays a robot's remaining hand out as a fan at the reveal size around its panel's marker, shifts
// the fan sideways if it would leave the canvas, and passes the places and the callback to the
// panel, which does the turning over.
void PlayingController::RevealRobotCards(SeatIndex seat, std::function<void()> action) {
    Game::MyLogger::Log(this,
                        [seat] { return "RevealRobotCards => seat" + SeatIndexExtension::GetName(seat); });
    UserPanelController* panel = mUserList(seat);
    if (panel == nullptr) {
        return;
    }
    const Game::Vector2 size = CardSize * UserPanelController::REVEAL_SCALE;
    auto positions = mPositions->GetRobotUserCardPositions(MarkerOf(seat), size, panel->TotalCards());
    // An empty hand, such as the winner's, gives no places, and front() and back() must not be
    // called on an empty list. The panel is still asked to reveal, so it receives the callback in
    // that case too.
    if (!positions.empty()) {
        // Shift the fan back inside the canvas when it is wider than the robot's usual fan.
        const float half = mApp.GetStage().CanvasSize().x / 2.0f - size.x * 0.5f - 8.0f;
        // Places are card centres measured from the middle of the canvas. With a canvas 1000 wide
        // and cards 100 wide, half is 500 - 50 - 8 = 442; a fan ending at 500 is 58 over on the
        // right and moves left by 58.
        const float overRight = std::max(0.0f, positions.back().x - half);
        // The left edge is tested after the shift for the right one. With half at 442, a fan from
        // -500 to 500 gets overRight 58 and overLeft 116, so it moves by +58 and starts at -442:
        // when a fan is too wide for both sides, the left edge is the one kept inside.
        const float overLeft = std::max(0.0f, -half - (positions.front().x - overRight));
        for (auto& point : positions) {
            point.x += overLeft - overRight;
        }
    }
    panel->RevealCards(positions, std::move(action));
}

// Ends a won round. The points are read from the model while the hands are still in it, because
// StartNewRound clears them, and they go into the running totals before anything that shows or
// records those totals.
void PlayingController::HandleWinner() {
    Game::MyLogger::Log(this, "HandleWinner");
    RoundDataModel& round = RoundDataModel::Instance();
    HandleButtonPass(false, false);
    const std::array<int, 4> points = mModel.Points();
    // This must come before the story update and OpenScoreActivity: both read mScoreBoardData, and
    // the last round of a game decides the ranking there.
    mScoreBoardData.AddScore(ScoreItem(round.GetCurrentRound(), points[0], points[1], points[2], points[3]));
    mStory->OnRoundScored(mScoreBoardData);
    mRecorder->RecordRoundEnd(round.GetCurrentRound(), points);
    OpenScoreActivity(false, round.IsGameEnd());
}

// A round's end (or the score button) in its steps, in this order: the
// statistics, the backend report and the hand history of a finished game, the
// advertisement question, analytics, the board itself a moment later (with
// the autoplayer's hook), and the run's game count.
void PlayingController::OpenScoreActivity(bool fromButtonClick, bool isEndGame) {
    // Checked before any bookkeeping, so a scene without a board records no statistics and leaves
    // no choice pending that nobody could make.
    if (!mServices.Dialogs().Find<IScoreBoard>()) {
        Game::MyLogger::LogWarning(this, "No score board in this scene");
        return;
    }
    // The score button can open the board many times in a game, so only the round-end call may
    // count a finished game. The flag guards the statistics, the report, the history and the run's
    // count.
    const bool gameFinished = !fromButtonClick && isEndGame;
    if (gameFinished) {
        // The ranking has the winner first. It is taken once here, so the statistics, the report
        // and the hand history agree on who won.
        const std::vector<SeatIndex> ranking = mScoreBoardData.GetWinnersBySeatIndex();
        const bool bottomWon = ranking.front() == SeatIndex::BottomSeatIndex;
        const int totalRounds =
            TotalRoundExtension::GetTotalRoundValue(RoundDataModel::Instance().GetTotalRounds());
        UpdateGameStatistics(bottomWon);
        ReportFinishedGame(bottomWon, totalRounds);
        RecordFinishedGame(totalRounds, ranking);
    }
    // Asked when the round ends rather than when the player chooses, which gives the answer the
    // time the board is on screen to arrive. OnScoreBoardChoice uses whatever the flag holds by
    // then.
    if (!fromButtonClick) {
        AskForScoreBoardAd();
    }
    LogAnalyticsEvent({{"SCORE_CARD_OPENED", fromButtonClick ? "BUTTON_CLICKED" : "GAME END"}});
    if (!fromButtonClick) {
        // From here until OnScoreBoardChoice the table owes the player a choice. The optional has
        // three states: empty for none, false after an ordinary round, true after the last round
        // of a game.
        mPendingChoiceIsEndGame = isEndGame;
    }
    ShowScoreBoardAfterDelay(fromButtonClick, isEndGame, fromButtonClick ? 0.0f : SCORE_BOARD_DELAY);
    if (gameFinished) {
        CountFinishedGame();
    }
}

void PlayingController::UpdateGameStatistics(bool bottomWon) {
    Game::GameStatisticsManager::OnGameFinished(
        TotalRoundExtension::GetTotalRoundValue(RoundDataModel::Instance().GetTotalRounds()),
        mScoreBoardData.GetTotalPointsForAll()[SeatIndex::BottomSeatIndex].Points, bottomWon);
    // The stored level rises after every finished game, by 0.2 for a win and 0.1 otherwise: from
    // 1.0 it goes to 1.2 or 1.1. It is a separate value from the robots' level, which is only used
    // for the key of the wins below.
    const float level = Prefs::GetFloat(Prefs::KeyLevel, Prefs::default_Level);
    if (bottomWon) {
        // A win is counted twice, in the overall total and under a key made from the robots' level
        // name, so renaming a level would start its count again from 0.
        Prefs::SetInt(Prefs::KeyGamesWon, Prefs::GetInt(Prefs::KeyGamesWon, Prefs::default_GamesWon) + 1);
        const std::string key = Prefs::KeyGamesWonAtLevel(RobotLevelExtension::GetName(mRobotLevel));
        Prefs::SetInt(key, Prefs::GetInt(key, 0) + 1);
        Prefs::SetFloat(Prefs::KeyLevel, level + 0.2f);
    } else {
        Prefs::SetFloat(Prefs::KeyLevel, level + 0.1f);
    }
}

void PlayingController::ReportFinishedGame(bool bottomWon, int totalRounds) {
    if (auto* manager = Game::IGameManager::Instance()) {
        manager->SendGamePlayedEvent(bottomWon, totalRounds);
    }
}

void PlayingController::RecordFinishedGame(int totalRounds, const std::vector<SeatIndex>& ranking) {
    // Starts at zero and is filled by seat value, so the recorder gets the totals in seat order
    // whatever order the score data is walked in.
    std::array<int, 4> totals{};
    for (const auto& [seat, item] : mScoreBoardData.GetTotalPointsForAll()) {
        totals[static_cast<std::size_t>(seat)] = item.Points;
    }
    mRecorder->RecordGameEnd(totalRounds, totals, ranking);
}

void PlayingController::AskForScoreBoardAd() {
    auto* manager = Game::IGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    manager->CanShowAd(Game::AdsManager::ScoreboardInterstitial,
                       WhileAliveWithArg<bool>([this](bool canShow) {
                           canShowScoreBoardCloseAd = canShow;
                           Game::MyLogger::LogWarning(this, fmt::format("Can Show Ad After close Score board "
                                                                        "canShowScoreBoardCloseAd[{0}]",
                                                                        canShow ? "True" : "False"));
                       }));
}

// Fills and opens the board after the delay. Both callbacks carry isEndGame by value, so the
// choice is handled for the round the board was opened for.
void PlayingController::ShowScoreBoardAfterDelay(bool fromButtonClick, bool isEndGame, float delay) {
    auto show = WhileAlive([this, fromButtonClick, isEndGame] {
        // Looked up again when the timer fires, not carried over from the check in
        // OpenScoreActivity, as the delay lies between the two.
        const auto board = mServices.Dialogs().Find<IScoreBoard>();
        if (!board) {
            return;
        }
        board->SetUserScoresData(
            mScoreBoardData,
            WhileAliveWithArg<SCORE_BUTTON_EVENTS>(
                [this, isEndGame](SCORE_BUTTON_EVENTS choice) { OnScoreBoardChoice(choice, isEndGame); }),
            fromButtonClick, isEndGame, SeatNames());
        board->SetClosedListener(WhileAlive([this] { OnScoreBoardClosed(); }));
        mChoiceCue->Hide();
        // The board may already be open, for instance through the score button during the delay.
        // It then gets the new data and callbacks without being put on the screen stack a second
        // time.
        if (!board.entry->IsOpened()) {
            mServices.Screens().OpenDialog(board.entry);
        }
        if (mAutoPlayer && !fromButtonClick) {
            mAutoPlayer->OnScoreBoardOpened();
        }
    });
    // Runs on the table's own clock, so the delay stands still while something covers the table.
    // OnScoreBoardClosed uses the services' timers instead.
    mTableClock.Timers().CallAfterDelay(delay, show);
}

void PlayingController::OnScoreBoardClosed() {
    // A choice is raised just after its board closes: look once it had its turn.
    mServices.Timers().CallAfterDelay(0.0f, WhileAlive([this] {
                                          if (HasPendingChoice()) {
                                              mChoiceCue->Show();
                                          }
                                      }));
}

bool PlayingController::HasPendingChoice() const {
    const auto board = mServices.Dialogs().Find<IScoreBoard>();
    // has_value() matters here: after an ordinary round the optional holds false, which is still a
    // pending choice. While the board is open the player can choose on it, so nothing counts as
    // pending.
    return mPendingChoiceIsEndGame.has_value() && board && !board.entry->IsOpened();
}

void PlayingController::PressTrophy() {
    if (mButtonScoreBoard != nullptr) {
        mButtonScoreBoard->Click();
    }
}

void PlayingController::CountFinishedGame() {
    const int finishedGames = mServices.CountFinishedGame();
    // The hook is optional; it receives the count that already includes this game.
    if (const auto& finished = mServices.Table().onGameFinished) {
        finished(finishedGames);
    }
}

void PlayingController::OnScoreBoardChoice(SCORE_BUTTON_EVENTS choice, bool isEndGame) {
    // Cleared first, so the check that OnScoreBoardClosed has queued finds no pending choice and
    // does not bring the cue back.
    mPendingChoiceIsEndGame.reset();
    mChoiceCue->Hide();
    const std::string flags =
        fmt::format("isEndGame[{0}] canShowScoreBoardCloseAd[{1}]", isEndGame ? "True" : "False",
                    canShowScoreBoardCloseAd ? "True" : "False");
    switch (choice) {
        case SCORE_BUTTON_EVENTS::NEW_ROUND: {
            Game::MyLogger::LogWarning(this, "SCORE_BUTTON_EVENTS.NEW_ROUND " + flags);
            LogAnalyticsEvent({{"event", isEndGame ? "NEW_GAME_CLICKED" : "NEW_ROUND_CLICKED"}});
            // A new round goes on at this same table, while a new game reloads the scene.
            // WhileAlive below covers the time an advertisement may take before the step runs.
            auto next = isEndGame ? std::function<void()>([this] { StartNewGame(); })
                                  : std::function<void()>([this] { StartNewRound(); });
            OnChoiceNextStep(canShowScoreBoardCloseAd, std::string(Game::AdsManager::ScoreboardInterstitial),
                             WhileAlive(next));
            return;
        }
        case SCORE_BUTTON_EVENTS::END_GAME:
            Game::MyLogger::LogWarning(this, "SCORE_BUTTON_EVENTS.END_GAME " + flags);
            LogAnalyticsEvent({{"event", "END_GAME_CLICKED"}});
            OnChoiceNextStep(canShowScoreBoardCloseAd, std::nullopt, WhileAlive([this] { ClosePlaying(); }));
            return;
    }
    // Reached only by a value that the switch has no case for; such a choice leaves the table
    // without an advertisement.
    ClosePlaying();
}

// Runs the next step at once, or after an advertisement when one was allowed. The step must
// therefore not rely on running inside this call.
void PlayingController::OnChoiceNextStep(bool showAd, const std::optional<std::string>& placement,
                                         std::function<void()> next) {
    if (!showAd) {
        next();
        return;
    }
    // The permission is used up before the advertisement is requested, so one answer leads to one
    // request at most; the next round's end asks again.
    canShowScoreBoardCloseAd = false;
    Game::OnlineServices* online = mServices.Online();
    if (online == nullptr) {
        next();  // no advertising on a run without services
        return;
    }
    // The advertising is outside the table: whatever it reports, and however
    // often, one round's end goes on to one next step. Until then the
    // advertisement covers the table.
    mTableClock.SetCovered(TableClock::Cover::ADVERTISEMENT, true);
    online->Ads().ShowInterstitial(
        placement, Game::ActionExtension::AtMostOnce(WhileAlive([this, next = std::move(next)] {
            // Uncovered before the next step, so that the deal it may start finds the table's
            // clock running.
            mTableClock.SetCovered(TableClock::Cover::ADVERTISEMENT, false);
            next();
        })));
}

void PlayingController::StartNewRound() {
    Game::MyLogger::Log(this, "StartNewRound");
    LogAnalyticsEvent({{"event", "START_NEW_ROUND"}});
    // The round data moves on first because SetRoundInfoData reads the current round from it, and
    // the old hands are emptied before StartGame deals. mScoreBoardData is left alone, which is
    // how totals add up over the rounds of a game.
    RoundDataModel::Instance().ClearDataForNewRound();
    SetRoundInfoData();
    ClearDataForNewRound();
    StartGame(NEW_ROUND_DEAL_DELAY);
}

void PlayingController::StartNewGame() {
    Game::MyLogger::Log(this, "StartNewGame");
    LogAnalyticsEvent({{"event", "START_NEW_GAME"}});
    // The round data is a shared instance outside this controller, so it is reset by hand before
    // the reload. Hands, piles and panels are not cleared here, as the reload is what replaces
    // them.
    RoundDataModel::Instance().ClearDataForNewGame();
    SetRoundInfoData();
    if (auto* manager = Game::IGameManager::Instance()) {
        manager->ReloadCurrentScene();
    } else {
        Game::MyLogger::LogWarning(this, "No app manager: the table cannot be reloaded");
    }
}

void PlayingController::ClearDataForNewRound() {
    mModel.Clear();  // the hands and the piles; panels and piles show the model
    mStory->OnNewRound();
    for (const auto& panel : UserPanels) {
        panel.data->ClearDataNewRound();
    }
}

void PlayingController::ClosePlaying() {
    Game::MyLogger::Log(this, "ClosePlayin Called...");
    Game::GameStatisticsManager::OnGameLeft();  // nothing when the game was played to its end
    LogAnalyticsEvent({{"event", "CLOSED"}});
    if (auto* manager = Game::IGameManager::Instance()) {
        manager->LoadScene(Game::IGameManager::SceneHome);
    }
}

void PlayingController::OnButtonScoreBoardClicked() {
    Game::MyLogger::Log(this, "OnButtonScoreBoardClicked");
    // Tests whether a choice is pending, not its value: after an ordinary round the optional holds
    // false and this branch must still be taken.
    if (mPendingChoiceIsEndGame) {
        // The round-end board was closed with back before a choice: it comes
        // back with its choice, so the game can always go on.
        LogAnalyticsEvent({{"SCORE_CARD_OPENED", "BUTTON_CLICKED"}});
        // Passing false for fromButtonClick brings the board back in its round-end form. Going
        // past OpenScoreActivity keeps a finished game from being counted again and the
        // advertisement question from being repeated.
        ShowScoreBoardAfterDelay(false, *mPendingChoiceIsEndGame, 0.0f);
        return;
    }
    OpenScoreActivity(true, false);
}

void PlayingController::SetRoundInfoData() {
    if (mRoundInfo != nullptr) {
        const RoundDataModel& round = RoundDataModel::Instance();
        mRoundInfo->SetData(4, round.GetCurrentRound(),
                            TotalRoundExtension::GetTotalRoundValue(round.GetTotalRounds()));
        mRoundInfo->SetRobotLevel(RobotLevelExtension::GetName(mRobotLevel));
    }
}

void PlayingController::OnButtonRoundInfoToggled(bool isToggleOn, bool playSound) {
    // Refreshed on each toggle, so the panel opens with the current round and robot level.
    SetRoundInfoData();
    if (playSound) {
        PlayClick();
    }
    if (mRoundInfoPanel != nullptr) {
        mRoundInfoPanel->SetActive(isToggleOn);
    }
    if (mRoundInfoDismiss != nullptr) {
        mRoundInfoDismiss->SetActive(isToggleOn);
    }
}

void PlayingController::OnBackPressed() {
    OnButtonBackClicked();
}

// Opens the playing menu and binds its actions to this table. The bindings are set on every
// opening and wrapped, so a menu that outlives the table cannot call into it.
void PlayingController::OnButtonBackClicked() {
    PlayClick();
    Game::MyLogger::Log(this, "OnButtonBackClicked");
    const auto menu = mServices.Dialogs().Find<Game::Dialog::IPlayingMenu>();
    if (!menu) {
        return;
    }
    mServices.Screens().OpenDialog(menu.entry);
    menu->ActionLeaveButtonClicked = WhileAlive([this] {
        Game::MyLogger::LogWarning(this, "On Leave Playing Clicked");
        ClosePlaying();
    });
    menu->ActionToggleAutoPassChanged = WhileAliveWithArg<bool>([this](bool value) {
        Game::MyLogger::LogWarning(this, "Auto Pass Changed");
        Prefs::SetBool(Prefs::KeyAutoPass, value);
    });
    menu->ActionToggleShowHintsChanged = WhileAliveWithArg<bool>([this](bool value) {
        Game::MyLogger::LogWarning(this, "Show Hint Changed");
        // Stored for later tables and applied to the running one; the auto-pass, sound and
        // vibration handlers only store their value.
        Prefs::SetBool(Prefs::KeyShowHints, value);
        ApplyShowHints(value);
    });
    menu->ActionToggleSoundsChanged = WhileAliveWithArg<bool>([this](bool value) {
        Game::MyLogger::LogWarning(this, "Sounds Changed");
        Prefs::SetBool(Prefs::KeySounds, value);
    });
    menu->ActionToggleVibrationsChanged = WhileAliveWithArg<bool>([this](bool value) {
        Game::MyLogger::LogWarning(this, "Vibrations Changed");
        Prefs::SetBool(Prefs::KeyVibration, value);
    });
    menu->ActionToggleNotificationChanged = WhileAliveWithArg<bool>([this](bool value) {
        Game::MyLogger::LogWarning(this, "Notification Changed");
        Prefs::SetBool(Prefs::KeyNotification, value);
        mServices.Reminders().Reminders().InitNotificationChannnel();
    });
    menu->ActionSpeedChanged = WhileAliveWithArg<const std::string&>([this](const std::string& value) {
        Game::MyLogger::LogWarning(this, "Playing Speed Changed " + value);
        // Stored before ResetSpeed, which takes no argument here and reads the stored speed back.
        // The background handler below depends on the same order.
        Game::GameSpeedPrefController::SetSpeed(value);
        ResetSpeed();
    });
    menu->ActionBackGroundChanged = WhileAliveWithArg<const std::string&>([this](const std::string& value) {
        Game::MyLogger::LogWarning(this, "Playing background Changed " + value);
        Game::ScreenBackgroundPreferenceManager::ChangeTableTo(value);
        SetBackground();
    });
    menu->ActionToggleFourColorDeckChanged = WhileAliveWithArg<bool>([this](bool value) {
        Game::MyLogger::LogWarning(this, "Four Color Deck Changed");
        Prefs::SetBool(Prefs::KeyFourColorDeck, value);
        // Recolours the cards already on the table; the stored setting alone would not change
        // these objects.
        for (CardWidget* card : mDeck.Cards()) {
            card->UseFourColors(value);
        }
    });
    // The switches are set from the stored preferences each time, with the defaults for those
    // never saved, so changes made elsewhere since the last opening show up.
    menu->Init(Prefs::GetBool(Prefs::KeyAutoPass, Prefs::default_AutoPass),
               Prefs::GetBool(Prefs::KeyShowHints, Prefs::default_ShowHints),
               Prefs::GetBool(Prefs::KeySounds, Prefs::default_Sounds),
               Prefs::GetBool(Prefs::KeyVibration, Prefs::default_Vibration),
               Prefs::GetBool(Prefs::KeyNotification, Prefs::default_Notification),
               Game::ScreenBackgroundPreferenceManager::GetTableColor(),
               Game::GameSpeedPrefController::GetSpeedValue());
    menu->InitFourColorDeck(Prefs::GetBool(Prefs::KeyFourColorDeck, Prefs::default_FourColorDeck));
}

std::array<std::string, 4> PlayingController::SeatNames() const {
    std::array<std::string, 4> names;
    for (SeatIndex seat : ALL_SEATS) {
        // A seat without a panel keeps an empty name, and the other names stay at their own seat's
        // index.
        if (UserPanelController* panel = mUserList(seat)) {
            names[static_cast<std::size_t>(seat)] = panel->Name;
        }
    }
    return names;
}

}  // namespace Playing
