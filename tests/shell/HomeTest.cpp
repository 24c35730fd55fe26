// The home screen: its activation, its buttons and the dialogs only it opens.
#include <cmath>
#include <filesystem>

#include "platform/elements/Image.h"
#include "platform/files/PreferenceStore.h"
#include "platform/headless/LogRecorder.h"
#include "platform/text/RichText.h"
#include "platform/text/TextLayout.h"
#include "platform/widgets/ScrollArea.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "presentation/SimpleAlertDialogController.h"
#include "rules/RoundDataModel.h"
#include "settings/AppDataManager.h"
#include "settings/GameStatisticsManager.h"
#include "settings/ScreenBackground.h"
#include "shell/CreateCustomTableScreenController.h"
#include "shell/HelpScreenController.h"
#include "shell/HomeScreenController.h"
#include "shell/MainScreenGameInfoController.h"
#include "shell/NoticeBarController.h"
#include "shell/StatisticsScreenController.h"
#include "shell/UserNameEntryDialogController.h"
#include "tests/shell/AppFixture.h"

namespace {

using Game::Dialog::CreateCustomTableScreenController;
using Game::Dialog::SimpleAlertDialogController;
using Game::Dialog::StatisticsScreenController;
using Game::Dialog::UserNameEntryDialogController;
using ShellTesting::AppFixture;
using ShellTesting::Prefs;

// Exercises the home screen and its dialogs by tapping elements by name and reading back texts,
// toggles, positions, preferences and events. The tests mostly follow one path: set the
// preferences, load the scene, tap, then check the screen stack and what was stored. Loading comes
// after the preferences wherever arrival itself depends on them, as with the prompts and the
// web-page layout. The app is new for each test, but the round model is one shared instance, so a
// test that changes it puts it back.
class HomeTest : public AppFixture {
protected:
    // The lookup is not checked, so the name must belong to an existing element that carries a
    // text.
    std::string TextOf(const char* name) { return app.Find(name)->GetComponent<platform::Text>()->GetText(); }
    bool IsOn(const char* name) { return app.Find(name)->GetComponent<platform::Toggle>()->IsOn(); }
};

TEST_F(HomeTest, TheRatePromptOpensOnArrivalOnlyAtAMultipleOfFiveGames) {
    // Zero divides by five too, yet a player without games is not asked, so it has a row of its
    // own.
    const struct {
        int games;
        bool prompts;
    } cases[] = {{0, false}, {4, false}, {5, true}, {6, false}, {10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.games);
        LoadHome(c.games);
        EXPECT_EQ(TopAs<SimpleAlertDialogController>() != nullptr, c.prompts);
        EXPECT_EQ(Screens().StackSize(), c.prompts ? 1u : 0u);
    }
}

TEST_F(HomeTest, OnTheFirstVisitTheNameDialogOpensAboveTheRatePromptAndClosesAlone) {
    // Five games make the rate prompt due and the missing name calls for the name dialog, so both
    // open on one arrival.
    LoadHome(5, false);
    ASSERT_EQ(Screens().StackSize(), 2u);
    EXPECT_NE(TopAs<UserNameEntryDialogController>(), nullptr);
    ASSERT_TRUE(app.Tap("ButtonOK"));
    // The prompt below is still waiting for its answer.
    EXPECT_EQ(Screens().StackSize(), 1u);
    EXPECT_NE(TopAs<SimpleAlertDialogController>(), nullptr);
    EXPECT_TRUE(Shown("SimpleAlertDialog"));
    // The full path is needed because the dialogs share part names, and a bare ButtonLeft would
    // not say which dialog is meant.
    EXPECT_TRUE(app.Tap(InHomeDialog("SimpleAlertDialog", "ButtonLeft")));
    EXPECT_EQ(Screens().StackSize(), 0u);
}

TEST_F(HomeTest, BackOnTheHomeScreenOnlyLogs) {
    LoadHome();
    app.PressBack();
    app.RunFrames(2);
    EXPECT_EQ(app.App().Scenes().ActiveSceneName(), "MainScene");
    EXPECT_FALSE(app.App().QuitRequested());
}

// Counts are padded to two digits, so 3 reads "03" while 123 stays as it is. The ratio is won over
// played: 1 of 3 gives 33.33% and 7 of 123 gives 5.69%. With no games it reads "0.0%" instead of
// dividing by zero.
TEST_F(HomeTest, StatisticsShowTheStoredCountsFormattedAndResetWithoutConfirmation) {
    const struct {
        int played, won;
        float level;
        const char *playedText, *wonText, *ratio, *levelText;
    } cases[] = {
        {0, 0, 1.0f, "00", "00", "0.0%", "1.00"},
        {3, 1, 1.3f, "03", "01", "33.33%", "1.30"},
        {123, 7, 2.5f, "123", "07", "5.69%", "2.50"},
    };
    LoadHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        // The scene is loaded once for all cases, so the dialog has to read these values at each
        // opening and not keep those of the first.
        Prefs::SetInt(Prefs::KeyGamesPlayed, c.played);
        Prefs::SetInt(Prefs::KeyGamesWon, c.won);
        Prefs::SetFloat(Prefs::KeyLevel, c.level);
        ASSERT_TRUE(app.Tap("ButtonStatistics"));
        ASSERT_NE(TopAs<StatisticsScreenController>(), nullptr);
        EXPECT_EQ(TextOf("TextGamePlayed"), c.playedText);
        EXPECT_EQ(TextOf("TextGameWon"), c.wonText);
        EXPECT_EQ(TextOf("TextSuccessRatio"), c.ratio);
        EXPECT_EQ(TextOf("TextLevel"), c.levelText);
        ASSERT_TRUE(app.Tap(InHomeDialog("StatisticsDialog", "ButtonClose")));
        EXPECT_EQ(Screens().StackSize(), 0u);
    }

    // Played and won are set at different levels, so the reset has to reach both kinds of counter
    // and more than one level.
    Prefs::SetInt(Prefs::KeyGamesPlayedAtLevel("Hard"), 7);
    Prefs::SetInt(Prefs::KeyGamesWonAtLevel("Easy"), 3);
    ASSERT_TRUE(app.Tap("ButtonStatistics"));
    ASSERT_TRUE(app.Tap("ButtonResetStatistics"));
    EXPECT_EQ(Screens().StackSize(), 0u);  // closed at once
    // The fallback of -1 tells a stored 0 from a missing key, so the reset must leave values
    // behind and not just remove them.
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayed, -1), 0);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesWon, -1), 0);
    // The level goes back to 1, its starting value, and not to 0 like the counters.
    EXPECT_EQ(Prefs::GetFloat(Prefs::KeyLevel, -1.0f), 1.0f);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayedAtLevel("Hard"), -1), 0);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesWonAtLevel("Easy"), -1), 0);
    // Four openings and one reset came before this, so a single event means that opening the
    // dialog does not record it.
    ASSERT_EQ(EventsNamed("USER_STATISTICS").size(), 1u);
    ASSERT_TRUE(app.Tap("ButtonStatistics"));
    EXPECT_EQ(TextOf("TextGamePlayed"), "00");
    EXPECT_EQ(TextOf("TextLevel"), "1.00");
}

// The second page: the record beyond the counters and the win rates by length
// and by level, each "–" until it has a game; every opening starts on the first.
TEST_F(HomeTest, TheStatisticsSecondPageShowsTheRecordAndResetClearsIt) {
    using Stats = Game::GameStatisticsManager;
    LoadHome();
    // A game is reported as started before it is finished, the same pair of calls for each one;
    // the left game below gets a start and no finish.
    const auto play = [](int rounds, int total, bool won) {
        Stats::OnGameStarted(rounds);
        Stats::OnGameFinished(rounds, total, won);
    };
    // These totals give the figures below: the best is the lowest, 30, and the average is 133 / 3
    // = 44.3.
    play(5, 42, true);
    play(5, 61, false);
    play(3, 30, true);
    // A left game has no total, so it stays out of the average. It still counts against five
    // rounds, where one win in three games reads 33%, and it ends the streak that the last win had
    // begun, hence "0 (best 1)".
    Stats::OnGameStarted(5);
    Stats::OnGameLeft();
    // The rates by level come from these separate counters: 1 of 3 reads 33%, while Easy and Hard
    // have no games and show the dash.
    Prefs::SetInt(Prefs::KeyGamesPlayedAtLevel("Normal"), 3);
    Prefs::SetInt(Prefs::KeyGamesWonAtLevel("Normal"), 1);

    ASSERT_TRUE(app.Tap("ButtonStatistics"));
    EXPECT_TRUE(Shown("PageTotals"));
    EXPECT_FALSE(Shown("PageRecord"));
    // The calls above do not touch the games-played preference, so the first page still shows no
    // games.
    EXPECT_EQ(TextOf("TextGamePlayed"), "00") << "the first page keeps the three counters";
    ASSERT_TRUE(app.Tap("ButtonStatisticsPage"));
    EXPECT_FALSE(Shown("PageTotals"));
    ASSERT_TRUE(Shown("PageRecord"));
    const struct {
        const char* text;
        const char* reads;
    } figures[] = {{"TextBestTotal", "30"},         {"TextAverageTotal", "44.3"},
                   {"TextWinStreak", "0 (best 1)"}, {"TextGamesLeft", "1"},
                   {"TextWinRateRounds3", "100%"},  {"TextWinRateRounds4", "\u2013"},
                   {"TextWinRateRounds5", "33%"},   {"TextWinRateEasy", "\u2013"},
                   {"TextWinRateNormal", "33%"},    {"TextWinRateHard", "\u2013"}};
    for (const auto& figure : figures) {
        EXPECT_EQ(TextOf(figure.text), figure.reads) << figure.text;
    }
    ASSERT_TRUE(app.Tap(InHomeDialog("StatisticsDialog", "ButtonClose")));
    ASSERT_TRUE(app.Tap("ButtonStatistics"));
    EXPECT_TRUE(Shown("PageTotals")) << "a new opening starts on the first page";

    ASSERT_TRUE(app.Tap("ButtonResetStatistics"));
    EXPECT_EQ(Stats::Read().gamesLeft, 0);
    // The reset closed the dialog, so it has to be opened and turned to the second page again.
    ASSERT_TRUE(app.Tap("ButtonStatistics"));
    ASSERT_TRUE(app.Tap("ButtonStatisticsPage"));
    for (const char* text :
         {"TextBestTotal", "TextAverageTotal", "TextWinRateRounds5", "TextWinRateNormal"}) {
        EXPECT_EQ(TextOf(text), "\u2013") << text;
    }
    // The streak and the games left are plain counts, so they fall back to 0 where averages and
    // rates show the dash.
    EXPECT_EQ(TextOf("TextWinStreak"), "0 (best 0)");
    EXPECT_EQ(TextOf("TextGamesLeft"), "0");
}

// A game the app closed during is counted unfinished as the app starts again.
TEST(StatisticsAtStartTest, AGameStillMarkedRunningWhenTheAppStartsWasLeftUnfinished) {
    // The fixture builds its shell in the constructor, too early for this test: the two
    // preferences must be in place before the shell starts.
    platform::HeadlessApp app;
    app.App().Preferences().SetInt(Game::GameStatisticsManager::KeyGameInProgress, 1);
    // A running streak of 4 shows that the unfinished game is treated like a loss, which sets the
    // streak to 0.
    app.App().Preferences().SetInt(Game::GameStatisticsManager::KeyWinStreak, 4);
    Game::AppShell shell(app.App());
    EXPECT_EQ(app.App().Preferences().GetInt(Game::GameStatisticsManager::KeyGamesLeftUnfinished, 0), 1);
    EXPECT_EQ(app.App().Preferences().GetInt(Game::GameStatisticsManager::KeyWinStreak, -1), 0);
    EXPECT_FALSE(Game::GameStatisticsManager::IsGameInProgress());
}

TEST_F(HomeTest, TheCustomTableOffersFiveRoundsAtEveryOpeningAndStartsTheChosenLength) {
    LoadHome();
    ASSERT_TRUE(app.Tap("ButtonCreateCustomTable"));
    ASSERT_NE(TopAs<CreateCustomTableScreenController>(), nullptr);
    EXPECT_TRUE(IsOn("ToggleRound5"));
    // The lengths exclude one another, so choosing three switches five off. Closing then drops the
    // choice, and the next opening must offer five again.
    ASSERT_TRUE(app.Tap("ToggleRound3"));
    EXPECT_FALSE(IsOn("ToggleRound5"));
    ASSERT_TRUE(app.Tap(InHomeDialog("CustomTableDialog", "ButtonClose")));

    const int clicks = Clicks();
    ASSERT_TRUE(app.Tap("ButtonCreateCustomTable"));
    EXPECT_TRUE(IsOn("ToggleRound5"));
    EXPECT_FALSE(IsOn("ToggleRound3"));
    // The home button's click and the choice turning back to five, as a tap would.
    EXPECT_EQ(Clicks() - clicks, 2);
    EXPECT_EQ(TopAs<CreateCustomTableScreenController>()->TotalRounds(), 5);

    ASSERT_TRUE(app.Tap("ToggleRound4"));
    ASSERT_TRUE(app.Tap("ButtonCreateNow"));
    // The chosen length reaches the table through this shared model, so it must be set before the
    // playing scene is active.
    EXPECT_EQ(Playing::RoundDataModel::Instance().GetTotalRounds(), Playing::TotalRounds::FOUR);
    const auto events = EventsNamed("CUSTOM_TABLE");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters, (std::vector<Game::AnalyticsParameter>{{"Round", std::int64_t{4}}}));
    ASSERT_TRUE(
        app.AdvanceUntil([&] { return app.App().Scenes().ActiveSceneName() == "PlayingScene"; }, 3.0));
    // The model outlives this test's app, and four rounds left in it would carry over into later
    // tests in the same process.
    Playing::RoundDataModel::Instance().SetTotalRounds(Playing::TotalRounds::FIVE);
}

// The level is offered as last chosen, silently (opening is not a choice),
// and kept only when a table is created with it.
TEST_F(HomeTest, TheCustomTableOffersTheLevelLastChosenAndKeepsTheOneATableStartsWith) {
    const struct {
        int kept;  // -1: nothing kept yet
        const char* offered;
        Playing::RobotLevel level;
    } cases[] = {{-1, "ToggleLevelNormal", Playing::RobotLevel::NORMAL},
                 {0, "ToggleLevelEasy", Playing::RobotLevel::EASY},
                 {2, "ToggleLevelHard", Playing::RobotLevel::HARD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        // In the first case nothing is written, so the preference is missing and the offer falls
        // back to Normal.
        if (c.kept >= 0) {
            Prefs::SetInt(Prefs::KeyRobotLevel, c.kept);
        }
        // Loading again clears the dialog that the previous case left open, so the home button can
        // be tapped.
        LoadHome();
        const int clicks = Clicks();
        ASSERT_TRUE(app.Tap("ButtonCreateCustomTable"));
        EXPECT_EQ(Clicks() - clicks, 1);  // the home button's only
        for (const char* choice : {"ToggleLevelEasy", "ToggleLevelNormal", "ToggleLevelHard"}) {
            EXPECT_EQ(IsOn(choice), std::string(choice) == c.offered) << choice;
        }
        EXPECT_EQ(TopAs<CreateCustomTableScreenController>()->RobotLevel(), c.level);
    }

    // The last case left the dialog open with Hard offered and 2 stored, and the steps below build
    // on that.
    ASSERT_TRUE(app.Tap("ToggleLevelEasy"));
    EXPECT_TRUE(IsOn("ToggleLevelEasy"));
    EXPECT_FALSE(IsOn("ToggleLevelHard"));
    EXPECT_EQ(TopAs<CreateCustomTableScreenController>()->RobotLevel(), Playing::RobotLevel::EASY);
    ASSERT_TRUE(app.Tap(InHomeDialog("CustomTableDialog", "ButtonClose")));
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyRobotLevel, -1), 2) << "closing keeps nothing";
    ASSERT_TRUE(app.Tap("ButtonCreateCustomTable"));
    EXPECT_TRUE(IsOn("ToggleLevelHard"));
    // A choice made by hand does click, unlike the silent selection at opening, so exactly one
    // more click is expected.
    const int clicks = Clicks();
    ASSERT_TRUE(app.Tap("ToggleLevelNormal"));
    EXPECT_EQ(Clicks() - clicks, 1);
    ASSERT_TRUE(app.Tap("ButtonCreateNow"));
    // Creating the table is what stores the level: the 2 that survived closing now becomes 1, for
    // Normal.
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyRobotLevel, -1), 1);
}

TEST_F(HomeTest, HelpAndGameInfoOpenAndCloseThroughTheStack) {
    LoadHome();
    for (const char* button : {"ButtonHelp", "ButtonInfo"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(app.Tap(button));
        ASSERT_EQ(Screens().StackSize(), 1u);
        app.PressBack();  // both are cancelable
        app.RunFrames(2);
        EXPECT_EQ(Screens().StackSize(), 0u);
    }
    ASSERT_TRUE(app.Tap("ButtonInfo"));
    // The texts carry markup for their links, so they are compared as plain text.
    EXPECT_EQ(platform::RichText::PlainText(TextOf("TextDeveloperInfo")),
              "Developed & Design By\n" + Game::AppDataManager::Instance().DeveloperName());
    EXPECT_EQ(platform::RichText::PlainText(TextOf("TextRulesData")),
              "Game Rules as per\n " + Game::AppDataManager::Instance().RulesProviderName());
}

// Whether two elements of one parent overlap (no rotation taken into account).
bool Overlap(const platform::Element& a, const platform::Element& b) {
    // The distance between centres is doubled and compared with the sum of the sizes, on both
    // axes. Touching edges do not count: widths 10 and 6 at a distance of 8 give 16 < 16, which is
    // false. Scale is not considered either.
    const Game::Vector2 d = a.Position() - b.Position();
    return std::abs(d.x) * 2.0f < a.Size().x + b.Size().x && std::abs(d.y) * 2.0f < a.Size().y + b.Size().y;
}

// The help explains the scoring, shows that it scrolls and lets the last line
// be reached; its picture points where its caption says the card goes.
TEST_F(HomeTest, TheHelpExplainsScoringScrollsToItsLastLineAndItsPictureMatchesItsCaption) {
    LoadHome();
    ASSERT_TRUE(app.Tap("ButtonHelp"));
    // An empty part leaves the path ending in a slash, so the names below can be appended
    // directly.
    const std::string panel = InHomeDialog("HelpDialog", "");
    platform::Element* viewport = app.Find(panel + "RulesScroll");
    ASSERT_NE(viewport, nullptr);
    auto* area = viewport->GetComponent<platform::ScrollArea>();
    platform::Element* content = area->Content();
    const auto* rules = content->GetComponent<platform::Text>();
    const std::string plain = rules->PlainText();
    for (const char* rule :
         {"scores the ranks of the cards left in hand, added up",
          "ace 1, two to ten as marked, jack 11, queen 12, king 13", "The player who went out scores 0",
          "A game lasts five rounds", "choose three, four or five", "the lowest total wins",
          "On equal totals a robot ranks ahead of you"}) {
        EXPECT_NE(plain.find(rule), std::string::npos) << rule;
    }

    // The content holds all of its text, so scrolling reaches the last line.
    EXPECT_GE(content->Size().y, rules->Layout().extent.y);
    // There has to be something to scroll, or the checks on the thumb, the hint and the wheel
    // would prove nothing.
    ASSERT_GT(area->MaxOffset(), 0.0f);
    platform::Element* thumb = area->Bar();
    platform::Element* more = area->MoreBelow();
    ASSERT_NE(thumb, nullptr);
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(thumb->IsActiveInHierarchy());
    EXPECT_TRUE(more->IsActiveInHierarchy());
    EXPECT_LT(thumb->Size().y, viewport->Size().y);
    // Far more than the text needs, so the offset must stop at its maximum instead of running past
    // the end.
    app.Wheel(panel + "RulesScroll", 1000.0f);
    EXPECT_FLOAT_EQ(area->Offset(), area->MaxOffset());
    EXPECT_FALSE(more->IsActiveInHierarchy());
    // Positions are centres, so half the height is taken off to get the thumb's lower edge, which
    // must meet the lower edge of the viewport.
    EXPECT_NEAR(thumb->Position().y - thumb->Size().y * 0.5f, -viewport->Size().y * 0.5f, 0.01f);
    // Opened again, it starts at the top.
    app.PressBack();
    app.RunFrames(2);
    ASSERT_TRUE(app.Tap("ButtonHelp"));
    EXPECT_FLOAT_EQ(area->Offset(), 0.0f);

    // "Your 9♥ fits above the 8♥": the way from the lifted 9♥ ends in the empty
    // place straight above the 8♥, and runs over no card of the piles.
    platform::Element* felt = app.Find(panel + "Picture/Felt");
    ASSERT_NE(felt, nullptr);
    EXPECT_EQ(app.Find(panel + "Picture/Caption")->GetComponent<platform::Text>()->GetText(),
              "Your 9♥ fits above the 8♥");
    platform::Element* slot = felt->FindChild("Slot");
    platform::Element* eight = felt->FindChild("H8");
    platform::Element* seven = felt->FindChild("H7");
    platform::Element* head = felt->FindChild("Arrow");
    ASSERT_TRUE(slot && eight && seven && head);
    EXPECT_EQ(slot->Position().x, eight->Position().x);
    // The slot sits one card step above the 8, the same step as from the 7 to the 8, so it reads
    // as the next place in the pile.
    EXPECT_NEAR(slot->Position().y - eight->Position().y, eight->Position().y - seven->Position().y, 0.01f);
    EXPECT_EQ(slot->FindDescendant("Rank")->GetComponent<platform::Text>()->GetText(), "9♥");
    // The arrow points right, so its tip is its right edge: the centre plus half the width. It
    // must end inside the left half of the slot, within a quarter of the slot's height from its
    // middle.
    const float tip = head->Position().x + head->Size().x * 0.5f;
    EXPECT_GT(tip, slot->Position().x - slot->Size().x * 0.5f);
    EXPECT_LT(tip, slot->Position().x);
    EXPECT_NEAR(head->Position().y, slot->Position().y, slot->Size().y * 0.25f);
    platform::Element* lifted = felt->FindChild("Hand1");
    EXPECT_EQ(lifted->FindDescendant("Rank")->GetComponent<platform::Text>()->GetText(), "9♥");
    platform::Element* stem = felt->FindChild("ArrowStem");
    ASSERT_NE(stem, nullptr);
    EXPECT_TRUE(Overlap(*stem, *lifted)) << "the way starts at the lifted 9♥";
    for (const auto& child : felt->Children()) {
        const std::string& name = child->Name();
        // Pile cards have a suit letter and one more character, as in "H8". The length test
        // matters because "Slot" and "Hand1" also begin with a suit letter but are not cards in a
        // pile.
        const bool pileCard = name.size() == 2 && std::string("SHDC").find(name[0]) != std::string::npos;
        if (!pileCard) {
            continue;
        }
        for (const char* part : {"ArrowStem", "ArrowTurn", "Arrow"}) {
            EXPECT_FALSE(Overlap(*felt->FindChild(part), *child)) << part << " over " << name;
        }
    }
}

// Where a finger lands on the first run of a text that is (or is not) a link.
Game::Vector2 RunCentre(const platform::Element& element, bool onLink) {
    for (const platform::TextRun& run : element.GetComponent<platform::Text>()->Layout().runs) {
        // The two conditions differ exactly when the run is of the wanted kind: for a link the
        // style's link is not empty, so false differs from true. Empty runs are passed over, as
        // they offer nothing to tap.
        if (run.style.link.empty() != onLink && !run.text.empty()) {
            // Y grows upwards, so half the height is subtracted: a run at (10, 20), 40 wide and 8
            // high, has its centre at (30, 16). The point is still in the element's own space and
            // is moved to world space before the tap.
            const Game::Vector2 local{run.topLeft.x + run.width / 2.0f, run.topLeft.y - run.height / 2.0f};
            return element.WorldTransform().Apply(local);
        }
    }
    // The failure is recorded without stopping the test, and the caller then taps at a default
    // point.
    ADD_FAILURE() << "no such run in " << element.Name();
    return {};
}

TEST_F(HomeTest, TheGameInfoLinksOpenTheirPagesAndATapBesideThemOnlySaysSo) {
    LoadHome();
    ASSERT_TRUE(app.Tap("ButtonInfo"));
    const struct {
        const char* text;
        std::string address;
    } cases[] = {{"TextDeveloperInfo", Game::AppDataManager::Instance().DeveloperContactURL()},
                 {"TextRulesData", Game::AppDataManager::Instance().RulesInfoURL()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::Element& text = *app.Find(c.text);
        // Events are cleared and a new log recorder is made for each text, so the counts below
        // start from zero both times.
        Game::AnalyticsManager::ClearRecorded();
        platform::LogRecorder log;
        app.TapAt(RunCentre(text, false));
        EXPECT_EQ(log.Count("Text clicked"), 1) << "the tap beside the link is said";
        EXPECT_TRUE(EventsNamed("URL_OPENED").empty());
        app.TapAt(RunCentre(text, true));
        // A tap on the link is logged as a click as well, so only the URL_OPENED event tells the
        // two taps apart.
        EXPECT_EQ(log.Count("Text clicked"), 2);
        ASSERT_EQ(EventsNamed("URL_OPENED").size(), 1u);
        EXPECT_EQ(EventsNamed("URL_OPENED")[0].parameters.at(0),
                  (Game::AnalyticsParameter{"url", c.address}));
    }
    EXPECT_EQ(app.Driver().OpenedUrls(), (std::vector<std::string>{cases[0].address, cases[1].address}));
}

TEST_F(HomeTest, TheBackgroundButtonCyclesTheColourAndTheHomeFollowsAtOnce) {
    LoadHome();
    // The image is looked up and read at each call, so every check sees the sprite of that moment.
    auto sprite = [&] {
        return app.Find("ImageBackground")->GetComponent<platform::Image>()->GetSprite().path;
    };
    EXPECT_NE(sprite().find("red"), std::string::npos);
    // The cycle starts at red, so the fourth tap has to come round to it again.
    for (const char* colour : {"green", "blue", "purple", "red"}) {
        ASSERT_TRUE(app.Tap("ButtonBackground"));
        EXPECT_EQ(Game::ScreenBackgroundPreferenceManager::GetTableColor(), colour);
        EXPECT_NE(sprite().find(colour), std::string::npos) << sprite();
    }
}

TEST_F(HomeTest, ShareCopiesTheMessageAndSaysSoForAWhile) {
    LoadHome();
    ASSERT_TRUE(app.Tap("ButtonShare"));
    EXPECT_EQ(EventsNamed("Share Button Cliked").size(), 1u);
    EXPECT_EQ(app.Driver().Clipboard(),
              "Pellmara (v-" + Game::AppDataManager::Instance().ApplicationVersion() +
                  ")\nDownload amazing card game Pellmara.\n\n "
                  "https://play.google.com/store/apps/details?id=com.lorvane.pellmara");
    EXPECT_TRUE(Shown("ShareNotice"));
    // A little past the notice's time, so that it has surely run out.
    app.Advance(Game::HomeScreenController::SHARE_NOTICE_TIME + 0.2);
    EXPECT_FALSE(Shown("ShareNotice"));
}

}  // namespace

namespace {

// A tall window re-arranges the home screen (its buttons one above the other,
// larger) and a wide one brings the first arrangement back.
TEST_F(HomeTest, ATallWindowStacksTheHomeButtonsAndAWideOneRestoresThem) {
    LoadHome();
    platform::Element* start = app.Find("ButtonStartGame");
    platform::Element* restart = app.Find("ButtonRestartGame");
    // Kept to compare after both resizes: the wide layout must return to exactly this place,
    // without drift from having been stacked.
    const Game::Vector2 wideStart = start->Position();
    EXPECT_FLOAT_EQ(start->Position().y, restart->Position().y);  // side by side

    app.Resize({720, 1280});
    app.RunFrames(2);
    EXPECT_FLOAT_EQ(start->Position().x, restart->Position().x);  // one above the other
    EXPECT_GT(start->Position().y, restart->Position().y);
    EXPECT_GT(start->Scale(), 1.0f);

    app.Resize({2560, 1080});
    app.RunFrames(2);
    EXPECT_EQ(start->Position(), wideStart);
    EXPECT_FLOAT_EQ(start->Scale(), 1.0f);
}

}  // namespace

namespace {

TEST_F(HomeTest, AWebPageBuildHidesRateAndShareWithTheirLabelsAndTheOtherFourCloseRanks) {
    // The flag is set before the scene loads, so the home screen arranges itself without the two
    // buttons from the start.
    app.App().Device().webBuild = true;
    LoadHome();
    for (const char* name : {"ButtonRateUs", "ButtonShare"}) {
        EXPECT_FALSE(Shown(name)) << name;
        // Each label is checked on its own, since it must not stay visible once its button is
        // hidden.
        EXPECT_FALSE(app.Find(name)->FindChild("Label")->IsActiveInHierarchy()) << name;
    }
    EXPECT_TRUE(Shown("ButtonHelp"));

    // No gap where the two were: wide, one row centred at the row's spacing;
    // upright, two rows of two, each centred.
    const char* const left[] = {"ButtonStatistics", "ButtonHelp", "ButtonInfo", "ButtonBackground"};
    // Positions are read at each call, so the same helper serves both before and after the resize.
    const auto at = [&](int i) { return app.Find(left[i])->Position(); };
    app.RunFrames(2);
    for (int i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(at(i).y, at(0).y) << left[i];
        // Each gap is compared with the first one, so the spacing need not be known here, only
        // that it is even.
        EXPECT_NEAR(at(i).x - at(i - 1).x, at(1).x - at(0).x, 0.01f) << left[i];
    }
    // With even spacing, outer buttons at equal distances on either side of zero mean that the
    // whole row is centred.
    EXPECT_NEAR(at(0).x + at(3).x, 0.0f, 0.01f) << "centred";

    app.Resize({720, 1280});
    app.RunFrames(2);
    EXPECT_FLOAT_EQ(at(0).y, at(1).y);
    EXPECT_FLOAT_EQ(at(2).y, at(3).y);
    // Y grows upwards, so the row with the first two buttons is the upper one.
    EXPECT_GT(at(1).y, at(2).y);
    EXPECT_NEAR(at(0).x + at(1).x, 0.0f, 0.01f) << "the first row centred";
    EXPECT_NEAR(at(2).x + at(3).x, 0.0f, 0.01f) << "the second row centred";
    EXPECT_NEAR(at(0).x, at(2).x, 0.01f) << "in columns";
}

}  // namespace

namespace {

// A disk that fills during play: the first setting that cannot be saved is
// said on screen, over whatever scene comes next, and once only; the values
// are kept and saved with the first change that can be saved.
TEST_F(HomeTest, ASettingThatCannotBeSavedIsSaidOnceOnScreenAndSavedWithTheNextChange) {
    LoadHome(3);
    const std::string file = app.App().Preferences().FilePath();
    std::filesystem::remove(file);
    // A directory under the file's own name makes each save fail while the values in memory stay
    // usable.
    std::filesystem::create_directory(file);  // what no save can replace
    platform::LogRecorder logs;

    ASSERT_TRUE(app.Tap("ButtonBackground"));
    Game::NoticeBarController& notices = shell.Notices();
    EXPECT_TRUE(Shown("NoticeBar"));
    EXPECT_EQ(notices.Message(), Game::AppShell::SettingsNotSavedNotice("Is a directory"));
    // The last child of the persistent root is drawn over the others, and that root outlives scene
    // changes, so the notice stays up through the load below.
    EXPECT_EQ(&app.App().PersistentRoot().Child(app.App().PersistentRoot().ChildCount() - 1),
              app.Find("NoticeBar"))
        << "over everything";
    EXPECT_EQ(logs.Count("Cannot save the preferences"), 1);

    // A game counted as the table counts it, then a scene change.
    Prefs::SetInt(Prefs::KeyGamesPlayed, Prefs::GetInt(Prefs::KeyGamesPlayed, 0) + 1);
    // The count rises from 3 to 4 in memory even though nothing can be written at this point.
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayed, 0), 4);
    Load("MainScene");
    EXPECT_TRUE(Shown("NoticeBar"));
    // The notice times out, and no new one may follow although the count was changed while saving
    // still failed.
    app.Advance(Game::NoticeBarController::SHOW_SECONDS + 0.2);
    EXPECT_FALSE(Shown("NoticeBar"));
    EXPECT_EQ(logs.Count("Cannot save the preferences"), 1) << "said once, not at every change";

    std::filesystem::remove(file);  // room again
    Load("MainScene");
    // The second tap moves the colour from green to blue, and this save succeeds, so it has to
    // write the earlier game count along with the colour.
    ASSERT_TRUE(app.Tap("ButtonBackground"));
    EXPECT_FALSE(Shown("NoticeBar"));
    // A second store reads the same folder from disk, so these values prove what was written and
    // not what the running app remembers.
    platform::PreferenceStore saved(app.DataFolder());
    EXPECT_EQ(saved.GetInt(Prefs::KeyGamesPlayed, 0), 4);
    EXPECT_EQ(saved.GetString("backgroundColor", ""), "blue");
}

}  // namespace
