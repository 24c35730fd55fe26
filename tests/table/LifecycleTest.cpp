// Rounds and games at a real table: scoring, the score board, statistics, new
// rounds and games (scene reload), leaving, the pace of a robot turn, the hand
// history, and a soak of many seeded games.
#include <algorithm>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "platform/elements/Image.h"

#include "common/core/RandomSource.h"
#include "platform/elements/Image.h"
#include "platform/headless/LogRecorder.h"
#include "platform/standins/ReminderScheduler.h"
#include "platform/widgets/Text.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "services/DailyReminders.h"
#include "settings/GameStatisticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "table/AutoPlayer.h"
#include "tests/support/RecordingCommandRunner.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

using Prefs = Game::LocalDataPreferenceManager;
using Stats = Game::GameStatisticsManager;

class LifecycleTest : public TableFixture {
protected:
    // Back on the round-end board, then the trophy by a tap or by Enter.
    void ClosesTheRoundEndBoardAndComesBack(bool byEnter);
    void PressOnBoard(const char* button) {
        ASSERT_TRUE(UntilScoreBoardOpen());
        ASSERT_TRUE(mHeadless->Tap(button));
    }
};

// Each table event as "name=value" pairs, in the order they were logged.
std::vector<std::string> Flatten(const std::vector<Game::AnalyticsEvent>& events) {
    std::vector<std::string> lines;
    for (const auto& event : events) {
        std::string line;
        for (const auto& parameter : event.parameters) {
            line += (line.empty() ? "" : ";") + parameter.name + "=" + std::get<std::string>(parameter.value);
        }
        lines.push_back(line);
    }
    return lines;
}

// Whether `first` is logged and `then` is the next table event after it.
bool LoggedInTurn(const std::vector<std::string>& events, const std::string& first, const std::string& then) {
    const auto at = std::find(events.begin(), events.end(), first);
    return at != events.end() && at + 1 != events.end() && *(at + 1) == then;
}

TEST_F(LifecycleTest, RoundEndScoresHandsAndOpensTheBoardOneSecondLater) {
    TableSetup setup;
    setup.autoplay = true;
    setup.speed = "f";
    StartTable(setup);
    ASSERT_TRUE(UntilRoundOver());
    const double roundOverAt = mHeadless->Time();
    std::array<int, 4> points{};
    ASSERT_TRUE(mHeadless->AdvanceUntil([this] { return Board()->fills > 0; }, 10.0));
    // Robot hands re-laid (at most 3 x (13 x 0.1 + 0.1) x 0.5), then 1 s.
    EXPECT_GE(mHeadless->Time() - roundOverAt, 1.0);
    EXPECT_LE(mHeadless->Time() - roundOverAt, 1.0 + 3 * 1.4 * 0.5 + 0.5);
    for (SeatIndex seat : ALL_SEATS) {
        points[static_cast<std::size_t>(seat)] = Panel(seat)->GetPoints();
    }
    EXPECT_TRUE(Board()->IsOpened());
    EXPECT_FALSE(Board()->lastGameEnd);
    EXPECT_FALSE(Board()->lastFromButton);
    EXPECT_EQ(Board()->lastRows, 1u);
    EXPECT_EQ(Board()->lastNames[0], "Tester");
    EXPECT_EQ(Board()->lastNames[1], "LEFT");
    EXPECT_EQ(mManager->adQueries, std::vector<std::string>{"scoreboardInterstitial"});
    int zero = 0;
    for (int p : points) {
        zero += p == 0 ? 1 : 0;
    }
    EXPECT_EQ(zero, 1);
    bool opened = false;
    for (const auto& event : PlayingEvents()) {
        opened |= event.parameters.size() == 1 && event.parameters[0].name == "SCORE_CARD_OPENED" &&
                  std::get<std::string>(event.parameters[0].value) == "GAME END";
    }
    EXPECT_TRUE(opened);
    ExpectAllCardsAccounted();
}

// Back closes the round-end board without a choice; the table then says how
// to go on (the trophy pulses, the message bar tells), and the score button or
// Enter brings the choice back instead of a board that can only be closed.
void LifecycleTest::ClosesTheRoundEndBoardAndComesBack(bool byEnter) {
    TableSetup setup;
    setup.autoplay = true;  // the autoplayer waits 0.3 s on the board: back comes first
    setup.speed = "f";
    setup.rounds = 3;
    StartTable(setup);
    ASSERT_TRUE(UntilRoundOver());
    ASSERT_TRUE(UntilScoreBoardOpen(10.0));
    EXPECT_FALSE(Board()->lastFromButton);
    const WrongMoveAlerts before = WrongMoveAlertsSoFar();
    mHeadless->PressBack();
    mHeadless->RunFrames(2);
    ASSERT_FALSE(Board()->IsOpened());
    EXPECT_TRUE(Table()->Snackbar()->IsShown());
    EXPECT_EQ(Table()->Snackbar()->Message(), "Press the trophy to go on");
    EXPECT_EQ(WrongMoveAlertsSoFar(), before) << "a cue is no wrong move: no buzz, no wrong-move sound";
    platform::Element* trophy = mHeadless->Find("ButtonScoreBoard");
    float largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        mHeadless->RunFrames(1);
        largest = std::max(largest, trophy->Scale());
    }
    EXPECT_GT(largest, 1.05f) << "the trophy pulses while the choice waits";
    if (byEnter) {
        mHeadless->PressGameKey(platform::GameKey::Enter);
    } else {
        ASSERT_TRUE(mHeadless->Tap("ButtonScoreBoard"));
    }
    ASSERT_TRUE(UntilScoreBoardOpen(2.0));
    EXPECT_FALSE(Board()->lastFromButton) << "the board offers the round's choice again";
    ASSERT_TRUE(mHeadless->Tap("ButtonNewRound"));
    ASSERT_TRUE(
        mHeadless->AdvanceUntil([] { return RoundDataModel::Instance().GetCurrentRound() == 2; }, 5.0));
    EXPECT_TRUE(LoggedInTurn(Flatten(PlayingEvents()), "event=NEW_ROUND_CLICKED", "event=START_NEW_ROUND"));
    mHeadless->Advance(1.0);
    EXPECT_EQ(trophy->Scale(), 1.0f) << "the pulse ends with the choice";
    // Once chosen, the score button shows the sheet with only its close button.
    ASSERT_TRUE(mHeadless->Tap("ButtonScoreBoard"));
    ASSERT_TRUE(UntilScoreBoardOpen(2.0));
    EXPECT_TRUE(Board()->lastFromButton);
    mHeadless->PressBack();
    mHeadless->RunFrames(2);
    EXPECT_FALSE(Table()->Snackbar()->IsShown() &&
                 Table()->Snackbar()->Message() == "Press the trophy to go on")
        << "a board opened from the trophy asks nothing when closed";
}

TEST_F(LifecycleTest, AfterBackClosesTheRoundEndBoardTheTrophyPulsesAndATapBringsTheChoiceBack) {
    ClosesTheRoundEndBoardAndComesBack(false);
}

TEST_F(LifecycleTest, AfterBackClosesTheRoundEndBoardEnterBringsTheChoiceBack) {
    ClosesTheRoundEndBoardAndComesBack(true);
}

TEST_F(LifecycleTest, NewRoundRedealsAfterTwoSecondsAndKeepsTheSheet) {
    TableSetup setup;
    setup.autoplay = true;
    setup.speed = "f";
    StartTable(setup);
    int rounds = 0;
    while (rounds < 2) {
        ASSERT_TRUE(mHeadless->AdvanceUntil([&] { return Board()->fills > rounds; }, 600.0));
        ++rounds;
    }
    EXPECT_EQ(Board()->lastRows, 2u);
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 2);
    EXPECT_EQ(mManager->reloads, 0);
}

TEST_F(LifecycleTest, GameEndUpdatesStatisticsAndNewGameReloadsAFreshTable) {
    TableSetup setup;
    setup.autoplay = true;
    setup.rounds = 3;
    setup.speed = "f";
    StartTable(setup);
    ASSERT_TRUE(
        mHeadless->AdvanceUntil([this] { return Board()->lastGameEnd && Board()->IsOpened(); }, 900.0));
    const bool won = mManager->gamesReported.at(0).first;
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesWon, 0), won ? 1 : 0);
    EXPECT_NEAR(Prefs::GetFloat(Prefs::KeyLevel, 1.0f), won ? 1.2f : 1.1f, 1e-4);
    // The record beyond the counters: the player's total, the streak, the game's length.
    const int total = Board()->lastTotals[0];
    Game::GameStatisticsDataModel record = Stats::Read();
    EXPECT_FALSE(Stats::IsGameInProgress());
    EXPECT_EQ(record.gamesFinished, 1);
    EXPECT_EQ(record.totalsSum, total);
    EXPECT_EQ(record.bestTotal, total);
    EXPECT_EQ(record.winStreak, won ? 1 : 0);
    EXPECT_EQ(record.byLength[0].played, 1);
    EXPECT_EQ(record.byLength[0].won, won ? 1 : 0);
    EXPECT_EQ(record.byLength[2].played, 0);
    ASSERT_TRUE(mHeadless->AdvanceUntil([this] { return mManager->reloads == 1; }, 5.0));
    EXPECT_TRUE(LoggedInTurn(Flatten(PlayingEvents()), "event=NEW_GAME_CLICKED", "event=START_NEW_GAME"));
    mHeadless->RunFrames(3);
    ASSERT_NE(Table(), nullptr);
    // A fresh table: a new, empty score sheet behind a new board, and "Opened" once more.
    EXPECT_EQ(Board()->fills, 0);
    int opened = 0;
    for (const auto& event : PlayingEvents()) {
        opened +=
            event.parameters.size() == 1 && std::get<std::string>(event.parameters[0].value) == "Opened";
    }
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayed, 0), 2);
    EXPECT_TRUE(Stats::IsGameInProgress());
    EXPECT_EQ(Stats::Read().byLength[0].played, 2);
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 1);
    // The fresh table deals again and plays on.
    ASSERT_TRUE(UntilBottomTurn());
    ExpectAllCardsAccounted();
}

// The robots play at the level last chosen for a custom table, the round
// information says which, and the game counts under it beside the three
// counters; the command line's level goes over the one chosen.
TEST_F(LifecycleTest, TheTablePlaysAtTheChosenLevelShowsItAndCountsTheGameUnderIt) {
    const auto levelLine = [this] {
        EXPECT_TRUE(mHeadless->Tap("ToggleRoundInfo"));
        mHeadless->RunFrames(1);
        const std::string text = mHeadless->Find("TextRobotLevel")->GetComponent<platform::Text>()->GetText();
        EXPECT_TRUE(mHeadless->Tap("ToggleRoundInfo"));
        return text;
    };
    Prefs::SetInt(Prefs::KeyRobotLevel, 2);
    TableSetup setup;
    setup.autoplay = true;
    setup.rounds = 3;
    setup.speed = "f";
    StartTable(setup);
    EXPECT_EQ(Table()->RobotsLevel(), RobotLevel::HARD);
    EXPECT_EQ(levelLine(), "Robot Level : Hard");
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayedAtLevel("Hard"), 0), 1);
    ASSERT_TRUE(
        mHeadless->AdvanceUntil([this] { return Board()->lastGameEnd && Board()->IsOpened(); }, 900.0));
    const bool won = mManager->gamesReported.at(0).first;
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesWon, 0), won ? 1 : 0);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesWonAtLevel("Hard"), 0), won ? 1 : 0);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayed, 0), 1);
    for (const char* other : {"Easy", "Normal"}) {
        EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayedAtLevel(other), -1), -1) << other;
        EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesWonAtLevel(other), -1), -1) << other;
    }

    setup.robotLevel = RobotLevel::EASY;
    StartTable(setup);
    EXPECT_EQ(Table()->RobotsLevel(), RobotLevel::EASY);
    EXPECT_EQ(levelLine(), "Robot Level : Easy");
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayedAtLevel("Easy"), 0), 1);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyRobotLevel, 0), 2) << "the command line's level is not kept";
}

TEST_F(LifecycleTest, EndGameLeavesForHomeAndButtonOpensBoardWithoutStatistics) {
    TableSetup setup;
    setup.rounds = 3;
    StartTable(setup);
    ASSERT_TRUE(UntilBottomTurn());
    ASSERT_TRUE(mHeadless->Tap("ButtonScoreBoard"));
    mHeadless->RunFrames(3);
    EXPECT_TRUE(Board()->IsOpened());
    EXPECT_TRUE(Board()->lastFromButton);
    EXPECT_TRUE(mManager->adQueries.empty());
    EXPECT_TRUE(mManager->gamesReported.empty());
    ASSERT_TRUE(mHeadless->Tap("ButtonClose"));
    mHeadless->RunFrames(2);
    EXPECT_FALSE(Board()->IsOpened());
    Table()->Rounds().OnScoreBoardChoice(SCORE_BUTTON_EVENTS::END_GAME, true);
    EXPECT_EQ(mManager->loadedScenes, std::vector<std::string>{"MainScene"});
    EXPECT_EQ(PlayingEvents().back().parameters.at(0).name, "event");
    EXPECT_EQ(std::get<std::string>(PlayingEvents().back().parameters.at(0).value), "CLOSED");
}

// Leaving from the menu before the game's end leaves it unfinished: counted
// apart, and the winning streak ends; leaving after the end counts nothing.
TEST_F(LifecycleTest, LeavingBeforeTheGamesEndCountsItUnfinished) {
    Prefs::SetInt(Stats::KeyWinStreak, 3);
    StartTable();
    EXPECT_TRUE(Stats::IsGameInProgress());
    ASSERT_TRUE(UntilBottomTurn());
    ASSERT_TRUE(mHeadless->Tap("ButtonBack"));
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(Menu()->ActionLeaveButtonClicked);
    Menu()->ActionLeaveButtonClicked();
    EXPECT_EQ(mManager->loadedScenes, std::vector<std::string>{"MainScene"});
    const Game::GameStatisticsDataModel record = Stats::Read();
    EXPECT_EQ(record.gamesLeft, 1);
    EXPECT_EQ(record.winStreak, 0);
    EXPECT_EQ(record.gamesFinished, 0);
    EXPECT_FALSE(Stats::IsGameInProgress());
}

// The dashboards read the table by these texts: opening, deal, the first turn
// with the 7 of hearts' holder (Top here), the round toggle, the board and leaving.
TEST_F(LifecycleTest, TheTableReportsItsOpeningDealFirstTurnAndChoicesInOrder) {
    TableSetup setup;
    setup.rounds = 3;
    setup.stackedDeal = DealWithBottomHand(
        {"C-1", "C-2", "C-3", "C-4", "C-5", "C-6", "C-7", "C-8", "C-9", "C-10", "C-11", "C-12", "C-13"});
    StartTable(setup);
    ASSERT_TRUE(UntilBottomTurn());
    ASSERT_TRUE(mHeadless->Tap("ToggleRoundInfo"));
    mHeadless->RunFrames(1);
    ASSERT_TRUE(mHeadless->Tap("ToggleRoundInfo"));
    mHeadless->RunFrames(1);
    ASSERT_TRUE(mHeadless->Tap("ButtonScoreBoard"));
    mHeadless->RunFrames(3);
    ASSERT_TRUE(mHeadless->Tap("ButtonClose"));
    mHeadless->RunFrames(2);
    Table()->Rounds().OnScoreBoardChoice(SCORE_BUTTON_EVENTS::END_GAME, true);
    EXPECT_EQ(
        Flatten(PlayingEvents()),
        (std::vector<std::string>{"event=Opened", "event=Started", "event=Deal Cards",
                                  "event=First Turn Started;seat=TopSeatIndex", "ROUND_INFO_BUTTON=OPENED",
                                  "ROUND_INFO_BUTTON=CLOSED", "SCORE_CARD_OPENED=BUTTON_CLICKED",
                                  "event=END_GAME_CLICKED", "event=CLOSED"}));
}

TEST_F(LifecycleTest, BackButtonOpensTheMenuWithTheStoredSettings) {
    TableSetup setup;
    setup.autoPass = false;
    setup.speed = "s";
    platform::LogRecorder log;
    StartTable(setup);
    mHeadless->RunFrames(2);
    // The table's card sizes print as points, one decimal each.
    EXPECT_TRUE(log.Contains("[PlayingController]\nCardSize-(193.0, 242.0)"));
    EXPECT_TRUE(log.Contains("[PlayingController]\nRobotCardSize-(57.9, 72.6)"));
    ASSERT_TRUE(mHeadless->Tap("ButtonBack"));
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->IsOpened());
    EXPECT_EQ(Menu()->inits, 1);
    EXPECT_FALSE(Menu()->switches[0]);
    EXPECT_EQ(Menu()->speedChoice, "s");
    EXPECT_EQ(Menu()->color, "red");
    Menu()->SpeedChanged("f");
    EXPECT_FLOAT_EQ(Table()->Speed(), 0.3f);
    Menu()->AutoPassChanged(true);
    EXPECT_TRUE(Prefs::GetBool(Prefs::KeyAutoPass, false));
    // Each switch's warning carries the table's name, as the speed's does.
    Menu()->ShowHintsChanged(false);
    Menu()->SoundsChanged(true);
    Menu()->VibrationsChanged(true);
    Menu()->NotificationChanged(true);
    for (const char* line : {"Auto Pass Changed", "Show Hint Changed", "Sounds Changed", "Vibrations Changed",
                             "Notification Changed", "Playing Speed Changed f"}) {
        EXPECT_TRUE(log.Contains(std::string("[PlayingController]\n") + line)) << line;
    }
    // The device back with no dialog open runs the same action.
    ASSERT_TRUE(mManager->OnlySingleScreen);
    mServices->Screens().CloseScreen();
    mManager->OnlySingleScreen();
    EXPECT_EQ(Menu()->inits, 2);
    mServices->Screens().CloseScreen();  // the table stands still while the menu is open
    // The four-colour deck: off at first; on, every card takes its art at once.
    ASSERT_TRUE(Menu()->fourColorDeck.has_value());
    EXPECT_FALSE(*Menu()->fourColorDeck);
    ASSERT_TRUE(mHeadless->AdvanceUntil([this] { return !Table()->Deck().Empty(); }, 5.0));
    CardWidget* club = Table()->WidgetOf(Card::FromString("C-5"));
    ASSERT_NE(club, nullptr);
    const auto centre = [club] { return club->CenterIcon->GetSprite().path; };
    EXPECT_EQ(centre().find("FourColor"), std::string::npos);
    Menu()->FourColorDeckChanged(true);
    EXPECT_TRUE(Prefs::GetBool(Prefs::KeyFourColorDeck, false));
    EXPECT_NE(centre().find("FourColor/Suits/Club"), std::string::npos) << centre();
    Menu()->FourColorDeckChanged(false);
    EXPECT_EQ(centre().find("FourColor"), std::string::npos);
}

// The reminders are the device's: on a run without services the menu's
// switch still schedules the two, or cancels them (the session timers of
// earlier runs with them), and the file keeps what it did.
TEST_F(LifecycleTest, TheNotificationSwitchSchedulesOrCancelsTheRemindersOnARunWithoutServices) {
    const auto kept = [this] {
        return platform::ReminderScheduler(mHeadless->DataFolder(), nullptr).Scheduled().size();
    };
    auto runner = std::make_unique<TestSupport::RecordingCommandRunner>();
    const TestSupport::RecordingCommandRunner& timers = *runner;
    mServices->Reminders().SetCommandRunner(std::move(runner));
    StartTable();
    ASSERT_TRUE(mHeadless->Tap("ButtonBack"));
    ASSERT_NE(Menu(), nullptr);
    Menu()->NotificationChanged(true);
    EXPECT_EQ(kept(), 2u);
    Menu()->NotificationChanged(false);
    EXPECT_FALSE(Prefs::GetBool(Prefs::KeyNotification, true));
    EXPECT_EQ(kept(), 0u);
    ASSERT_TRUE(timers.WaitFor(4));
    std::vector<std::string> programs;
    for (const auto& command : timers.Commands()) {
        programs.push_back(command[0] == "systemctl" ? "systemctl " + command.back() : command[0]);
    }
    EXPECT_EQ(programs, (std::vector<std::string>{"systemctl pellmara-reminder-*.timer", "systemd-run",
                                                  "systemd-run", "systemctl pellmara-reminder-*.timer"}));
    Menu()->NotificationChanged(true);
    EXPECT_EQ(kept(), 2u);
}

// A robot with n cards: re-layout n x 0.1 s + 0.1 s, flight 0.3 s, re-layout of
// n - 1 cards, all scaled by Speed / 0.6; measured in game time.
struct SpeedCase {
    const char* speed;
    double pace;
};

class RobotPaceTest : public LifecycleTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RobotPaceTest, ALeftRobotTurnLastsItsLayoutsAndFlightTimesThePace) {
    TableSetup setup;
    setup.speed = GetParam().speed;
    setup.autoplay = true;
    setup.showHints = false;
    StartTable(setup);
    // Wait for a turn message to Left, then for the next turn message.
    double start = -1.0;
    int leftCards = 0;
    bool passed = false;
    double end = -1.0;
    Table()->TurnFlow().WatchTurnMessages([&](const EventMessage& message) {
        if (message.obj == SeatIndex::LeftSeatIndex && start < 0.0) {
            start = mHeadless->Time();
            leftCards = Panel(SeatIndex::LeftSeatIndex)->TotalCards();
        } else if (start >= 0.0 && end < 0.0) {
            end = mHeadless->Time();
            passed = Panel(SeatIndex::LeftSeatIndex)->TotalCards() == leftCards;
        }
    });
    ASSERT_TRUE(mHeadless->AdvanceUntil([&] { return end >= 0.0; }, 120.0));
    const double pace = GetParam().pace;
    const double layout = (leftCards * 0.1 + 0.1) * pace;
    const double expected =
        passed ? layout + 2.0 * pace : layout + 0.3 * pace + ((leftCards - 1) * 0.1 + 0.1) * pace;
    // Chained moves start at the previous one's planned end: the turn is late
    // only by the few fixed steps (0.02 s) and frames its phases end on, never
    // by a step per card.
    EXPECT_GE(end - start, expected - 1e-9);
    EXPECT_LE(end - start, expected + 0.12);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RobotPaceTest,
                         ::testing::Values(SpeedCase{"s", 1.0 / 0.6}, SpeedCase{"m", 1.0},
                                           SpeedCase{"f", 0.5}),
                         [](const auto& param) { return std::string(param.param.speed); });

TEST_F(LifecycleTest, HandHistoryRecordsDealsPlaysPassesAndEnds) {
    const std::string file = mHeadless->DataFolder() + "/history.jsonl";
    TableSetup setup;
    setup.autoplay = true;
    setup.rounds = 3;
    setup.speed = "f";
    setup.recordFile = file;
    StartTable(setup);
    ASSERT_TRUE(mHeadless->AdvanceUntil([this] { return !mManager->gamesReported.empty(); }, 900.0));
    std::ifstream in(file);
    std::string line;
    int deals = 0, rounds = 0, games = 0, plays = 0;
    std::set<std::string> laidThisRound;
    while (std::getline(in, line)) {
        const auto json = nlohmann::json::parse(line);
        const std::string event = json.at("event");
        if (event == "deal") {
            ++deals;
            laidThisRound.clear();
            std::set<std::string> all;
            for (const char* seat : {"BottomSeatIndex", "LeftSeatIndex", "TopSeatIndex", "RightSeatIndex"}) {
                EXPECT_EQ(json.at("hands").at(seat).size(), 13u);
                for (const auto& id : json.at("hands").at(seat)) {
                    all.insert(id.get<std::string>());
                }
            }
            EXPECT_EQ(all.size(), 52u);
        } else if (event == "play") {
            ++plays;
            EXPECT_TRUE(laidThisRound.insert(json.at("card").get<std::string>()).second);
            if (laidThisRound.size() == 1) {
                EXPECT_EQ(json.at("card"), "H-7");
            }
        } else if (event == "round_end") {
            ++rounds;
            EXPECT_EQ(json.at("points").size(), 4u);
        } else if (event == "game_end") {
            ++games;
            EXPECT_EQ(json.at("rounds"), 3);
            EXPECT_EQ(json.at("ranking").size(), 4u);
        } else {
            EXPECT_EQ(event, "pass");
        }
    }
    EXPECT_EQ(deals, 3);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(games, 1);
    EXPECT_GE(plays, 3 * 13);
}

// Many seeded games, robots and the autoplayer only: each ends, and at every
// turn the 52 cards are all there, each once. After every fifth game the
// autoplayer leaves for home; the test then starts the next table as the home
// screen would.
// Fifteen 3-round games keep the suite quick in a debug build; the benchmark plays more.
constexpr int SOAK_GAMES = 15;

TEST_F(LifecycleTest, SoakOfSeededGamesNeverLosesACard) {
    TableSetup setup;
    setup.autoplay = true;
    setup.rounds = 3;
    setup.speed = "f";
    StartTable(setup);
    int finished = 0;
    mServices->Table().onGameFinished = [&finished](int) { ++finished; };
    int turnsChecked = 0;
    int leftForHome = 0;
    for (int game = 0; game < SOAK_GAMES; ++game) {
        Game::RandomSource::Seed(1000 + static_cast<std::uint64_t>(game));
        const int target = finished + 1;
        ASSERT_TRUE(mHeadless->AdvanceUntil(
            [&] {
                PlayingController* table = Table();
                if (table != nullptr && table->Owner().GetProperty("soakWatched").empty()) {
                    table->Owner().SetProperty("soakWatched", "1");
                    table->TurnFlow().WatchTurnMessages([this, &turnsChecked](const EventMessage&) {
                        ExpectAllCardsAccounted();
                        ++turnsChecked;
                    });
                }
                if (!mManager->loadedScenes.empty()) {
                    EXPECT_EQ(mManager->loadedScenes.back(), Game::IGameManager::SceneHome);
                    EXPECT_EQ(finished % Playing::AutoPlayer::LEAVE_EVERY_GAMES, 0)
                        << "left after game " << finished;
                    mManager->loadedScenes.clear();
                    ++leftForHome;
                    mManager->ReloadCurrentScene({});
                }
                return finished >= target;
            },
            900.0))
            << "game " << game;
    }
    EXPECT_GT(turnsChecked, SOAK_GAMES * 3 * 13);
    EXPECT_EQ(leftForHome,
              SOAK_GAMES / Playing::AutoPlayer::LEAVE_EVERY_GAMES - 1);  // the last game ends the loop
}

TEST_F(LifecycleTest, TheRoundInformationClosesByItsToggleOrATapElsewhere) {
    StartTable();
    platform::Element* panel = mHeadless->Find("RoundInfoPanel");
    for (const char* closeBy : {"ToggleRoundInfo", "elsewhere"}) {
        ASSERT_TRUE(mHeadless->Tap("ToggleRoundInfo"));
        mHeadless->RunFrames(1);
        ASSERT_TRUE(panel->IsActiveSelf()) << closeBy;
        // Each line: its label, a colon, two spaces and two digits.
        const auto line = [this](const char* name) {
            return mHeadless->Find(name)->GetComponent<platform::Text>()->GetText();
        };
        EXPECT_EQ(line("TextTotalPlayers"), "Total Players :  04");
        EXPECT_EQ(line("TextCurrentRound"), "Current Round :  01");
        EXPECT_EQ(line("TextTotalRounds"), "Total Rounds :  05");
        EXPECT_EQ(line("TextRobotLevel"), "Robot Level : Normal");
        if (std::string(closeBy) == "elsewhere") {
            mHeadless->TapAt({-300.0f, 200.0f});  // the open felt, far from the panel
        } else {
            ASSERT_TRUE(mHeadless->Tap(closeBy));
        }
        mHeadless->RunFrames(1);
        EXPECT_FALSE(panel->IsActiveSelf()) << closeBy;
    }
    // A tap on the panel itself leaves it open.
    ASSERT_TRUE(mHeadless->Tap("ToggleRoundInfo"));
    mHeadless->RunFrames(1);
    ASSERT_TRUE(mHeadless->Tap("RoundInfoPanel"));
    mHeadless->RunFrames(1);
    EXPECT_TRUE(panel->IsActiveSelf());
}

}  // namespace
}  // namespace Playing::Testing
