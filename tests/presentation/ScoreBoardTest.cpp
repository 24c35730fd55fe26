/*
 * Checks the score board as a player meets it: after a round, at the end of a game and when opened
 * from the table. A test fills a container with one item per round and hands it to the board
 * together with the names and two flags, one for being opened from the table's button and one for
 * the end of the game. The board is then opened through the screen stack of the shared fixture,
 * and the checks look its elements up by name. Choices come back through a callback that appends
 * to a list, so a test that shows the board repeatedly has to empty that list itself.
 */
#include <gtest/gtest.h>

#include <optional>

#include "StackFixture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "presentation/ScoreScreenHandler.h"
#include "rules/RoundDataModel.h"
#include "settings/ColorManger.h"

namespace {

using Playing::SCORE_BUTTON_EVENTS;
using Playing::ScoreBoardDataContainer;
using Playing::ScoreItem;

const std::array<std::string, 4> NAMES = {"Ada", "Left Robot", "Top Robot", "Right Robot"};

// The fixture base is built before this constructor's body runs, so the app and the stack are
// ready when the layout is instantiated. The scene owns the board; the pointer kept here is good
// until the base's destructor destroys the scene's children.
class ScoreBoard : public ::testing::Test, public StackTest::StackFixture {
protected:
    ScoreBoard() {
        platform::Element* element =
            app.App().Layouts().Instantiate("ScoreBoardDialog", app.App().SceneRoot());
        board = &Game::Dialog::BaseDialog::Create<Playing::ScoreScreenHandler>(*element, app.App());
    }

    // Fills and opens the board as the table does.
    void Show(const ScoreBoardDataContainer& data, bool fromButton, bool gameEnd) {
        // Filling comes before opening. The callback notes whether the board is still open at the
        // moment of the choice, which could not be told afterwards.
        board->SetUserScoresData(
            data,
            [this](SCORE_BUTTON_EVENTS event) {
                choices.push_back({event, board->IsOpened()});
            },
            fromButton, gameEnd, NAMES);
        screens->OpenDialog(board);
        app.RunFrames(2);
    }

    platform::Element* Board() { return &board->Owner(); }
    platform::Element* Find(const std::string& name) { return Board()->FindDescendant(name); }
    // Neither lookup is checked, so the name must exist below the parent and carry a text.
    platform::Text* TextIn(platform::Element* parent, const char* name) {
        return parent->FindDescendant(name)->GetComponent<platform::Text>();
    }
    // Takes the parents into account: an element that is itself active still counts as hidden
    // inside a hidden container.
    bool Shown(const char* name) { return Find(name)->IsActiveInHierarchy(); }
    // Collected anew on each call, because filling the board replaces the rows and would leave
    // kept pointers dangling.
    std::vector<platform::Element*> Rows() {
        std::vector<platform::Element*> rows;
        for (const auto& row : Find("ScoreItemParent")->Children())
            rows.push_back(row.get());
        return rows;
    }
    bool IsBlue(platform::Text* text) { return text->GetColor() == Game::ColorManger::Blue; }
    // Finds a row by its label, such as "Round[12]" for 12, and gives null when there is none.
    // InView takes null as not in view, so a test that expects a row to be out of sight should
    // first check that the rows exist.
    platform::Element* Row(int round) {
        for (platform::Element* row : Rows()) {
            if (TextIn(row, "TextRoundNumber")->GetText() == "Round[" + std::to_string(round) + "]")
                return row;
        }
        return nullptr;
    }
    // What the list shows through: the area that cuts it, or the list itself.
    platform::Element* ListWindow() {
        // Climbs from the list towards the board and stops at the nearest element that clips; the
        // board itself is not considered.
        for (platform::Element* e = Find("ScoreItemParent"); e != Board(); e = e->Parent()) {
            if (e->ClipsChildren())
                return e;
        }
        return Find("ScoreItemParent");
    }
    // Shown, and wholly within the window.
    static bool InView(const platform::Element* row, const platform::Element* window) {
        if (row == nullptr || !row->IsActiveInHierarchy())
            return false;
        // Positions are centres, so half the height is added and taken away to get the edges; only
        // the vertical is compared. In a window 200 high around 0, a row 40 high centred at 80
        // ends at 100 and fits, while one centred at 81 ends at 101 and does not. The 0.01 absorbs
        // rounding.
        const Game::Vector2 rowHalf = row->Size() * 0.5f, windowHalf = window->Size() * 0.5f;
        const Game::Vector2 r = row->WorldPosition(), w = window->WorldPosition();
        return r.y + rowHalf.y <= w.y + windowHalf.y + 0.01f && r.y - rowHalf.y >= w.y - windowHalf.y - 0.01f;
    }

    struct Choice {
        SCORE_BUTTON_EVENTS event;
        bool boardOpenWhenRaised;
    };
    Playing::ScoreScreenHandler* board = nullptr;
    std::vector<Choice> choices;
};

TEST_F(ScoreBoard, AfterTheFirstRoundOnlyNewRoundShowsAndNothingIsBlue) {
    ScoreBoardDataContainer data;
    // The arguments are the round and then the points of Bottom, Left, Top and Right, the order
    // the names use too: here Ada has 12, Left 0, Top 30 and Right 7.
    data.AddScore(ScoreItem(1, 12, 0, 30, 7));
    Show(data, false, false);

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TextIn(rows[0], "TextRoundNumber")->GetText(), "Round[1]");
    EXPECT_EQ(TextIn(rows[0], "TextTopUserPoints")->GetText(), "30");
    const std::pair<const char*, const char*> totals[] = {
        {"UserPanelBottom", "12"}, {"UserPanelLeft", "0"}, {"UserPanelTop", "30"}, {"UserPanelRight", "7"}};
    for (const auto& [panel, total] : totals) {
        EXPECT_EQ(TextIn(Find(panel), "TextTotalPoints")->GetText(), total) << panel;
        // Left has the lowest total, 0, and would be the one marked if the game were over; with
        // the flag off its total and its cell in the row must both stay plain.
        EXPECT_FALSE(IsBlue(TextIn(Find(panel), "TextTotalPoints"))) << panel;
        EXPECT_FALSE(IsBlue(TextIn(rows[0], "TextLeftUserPoints")));
    }
    EXPECT_EQ(TextIn(Find("UserPanelBottom"), "TextName")->GetText(), "Ada");
    EXPECT_TRUE(Shown("ButtonNewRound"));
    EXPECT_EQ(TextIn(Find("ButtonNewRound"), "Text")->GetText(), "New Round");
    EXPECT_FALSE(Shown("ButtonEndGame"));
    EXPECT_FALSE(Shown("ButtonClose"));
    EXPECT_FALSE(Shown("TextWinner"));
    EXPECT_FALSE(Shown("ImageWinBkg"));
    // Alone, the button stands in the middle rather than in its half of the pair.
    EXPECT_EQ(Find("ButtonNewRound")->Position().x, Find("ButtonClose")->Position().x);
}

// The title names the round of the game's length: the one just scored, or the one in play.
TEST_F(ScoreBoard, TheTitleSaysWhichRoundOfHowMany) {
    // A copy, not a reference: the loop overwrites the shared record, and the last line puts this
    // one back.
    const Playing::RoundDataModel before = Playing::RoundDataModel::Instance();
    const struct {
        int round;
        Playing::TotalRounds length;
        bool fromButton;
        const char* title;
    } cases[] = {{3, Playing::TotalRounds::FIVE, false, "Round 3 of 5"},
                 {1, Playing::TotalRounds::THREE, true, "Round 1 of 3"},
                 {4, Playing::TotalRounds::FOUR, false, "Round 4 of 4"},
                 {7, Playing::TotalRounds::INFINITE, false, "Round 7"}};
    // The container holds just round 1 in each case, so a title such as "Round 3 of 5" can come
    // only from the round record. An endless game has no "of" part.
    for (const auto& c : cases) {
        Playing::RoundDataModel::Instance().SetCurrentRound(c.round);
        Playing::RoundDataModel::Instance().SetTotalRounds(c.length);
        ScoreBoardDataContainer data;
        data.AddScore(ScoreItem(1, 12, 0, 30, 7));
        Show(data, c.fromButton, false);
        EXPECT_EQ(TextIn(Board(), "TextTitle")->PlainText(), c.title);
        // Closes the board so that the next case opens it on an empty stack again.
        screens->CloseScreen();
    }
    Playing::RoundDataModel::SetInstance(before);
}

// The longest name a player may choose fits its panel; the whole of it is still the panel's text.
TEST_F(ScoreBoard, ALongNameFitsItsPanel) {
    ScoreBoardDataContainer data;
    data.AddScore(ScoreItem(1, 12, 0, 30, 7));
    // Filled directly instead of through Show, which would pass the usual names. The long one has
    // 20 characters.
    board->SetUserScoresData(data, {}, false, true, {"Bartholomew Maximili", "LEFT", "TOP", "RIGHT"});
    screens->OpenDialog(board);
    app.RunFrames(2);
    for (const char* panel : {"UserPanelBottom", "UserPanelLeft", "UserPanelTop", "UserPanelRight"}) {
        platform::Element* name = Find(panel)->FindChild("TextName");
        // Compares the width of the text as laid out with the width of its element, so a change to
        // the font or the panel can break this without any change to the name.
        EXPECT_LE(name->GetComponent<platform::Text>()->Layout().extent.x, name->Size().x) << panel;
    }
    EXPECT_EQ(TextIn(Find("UserPanelBottom"), "TextName")->GetText(), "Bartholomew Maximili");
}

TEST_F(ScoreBoard, AtGameEndTheLowestTotalIsBlueInEveryRow) {
    ScoreBoardDataContainer data;
    data.AddScore(ScoreItem(1, 10, 20, 5, 30));
    data.AddScore(ScoreItem(2, 10, 20, 5, 30));
    data.AddScore(ScoreItem(3, 10, 20, 5, 30));
    // Filled first as an ordinary round, so the filling for the game's end has to turn the marks
    // on for a board already in use.
    board->SetUserScoresData(data, {}, false, false, NAMES);  // the same board served the earlier rounds
    Show(data, false, true);

    // The totals are 30, 60, 15 and 90, so Top wins and its cell is marked in each of the three
    // rows. Ada is next with 30, which gives the 15 ahead in the winner line.
    for (platform::Element* row : Rows()) {
        EXPECT_TRUE(IsBlue(TextIn(row, "TextTopUserPoints")));
        EXPECT_FALSE(IsBlue(TextIn(row, "TextBottomUserPoints")));
        // The winner's cell is light behind its blue; the others stay dark.
        EXPECT_TRUE(row->FindDescendant("WinBkgTopUser")->IsActiveSelf());
        EXPECT_FALSE(row->FindDescendant("WinBkgBottomUser")->IsActiveSelf());
    }
    // Looked up within a panel, because the panels use the same names for their parts.
    EXPECT_TRUE(Find("UserPanelTop")->FindDescendant("ImageWinBkg")->IsActiveSelf());
    EXPECT_FALSE(Find("UserPanelLeft")->FindDescendant("ImageWinBkg")->IsActiveSelf());
    ASSERT_TRUE(Shown("TextWinner"));
    EXPECT_EQ(TextIn(Board(), "TextWinner")->GetText(), "Top Robot wins with 15, 15 ahead of Ada");
    EXPECT_TRUE(IsBlue(TextIn(Find("UserPanelTop"), "TextName")));
    EXPECT_TRUE(IsBlue(TextIn(Find("UserPanelTop"), "TextTotalPoints")));
    EXPECT_FALSE(IsBlue(TextIn(Find("UserPanelLeft"), "TextTotalPoints")));
    EXPECT_EQ(TextIn(Find("ButtonNewRound"), "Text")->GetText(), "New Game");
    EXPECT_EQ(TextIn(Find("ButtonEndGame"), "Text")->GetText(), "Leave Playing");
    EXPECT_FALSE(Shown("ButtonClose"));
    EXPECT_LT(Find("ButtonNewRound")->Position().x,
              Find("ButtonClose")->Position().x);  // left of centre, beside "Leave Playing"
}

TEST_F(ScoreBoard, ATieMarksOnlyTheFirstSeatOfTheRanking) {
    ScoreBoardDataContainer data;
    data.AddScore(ScoreItem(1, 4, 9, 4, 9));  // Bottom and Top tie: Top ranks first
    Show(data, false, true);
    // Both have 4, yet one seat alone is marked; the difference of 0 turns "ahead of" into "level
    // with" in the line below.
    EXPECT_TRUE(IsBlue(TextIn(Find("UserPanelTop"), "TextTotalPoints")));
    EXPECT_FALSE(IsBlue(TextIn(Find("UserPanelBottom"), "TextTotalPoints")));
    EXPECT_EQ(TextIn(Board(), "TextWinner")->GetText(), "Top Robot wins with 4, level with Ada");
}

TEST_F(ScoreBoard, TheWinnerLineSaysYouWhenThePlayerWins) {
    ScoreBoardDataContainer data;
    data.AddScore(ScoreItem(1, 3, 9, 14, 9));
    data.AddScore(ScoreItem(2, 0, 12, 5, 20));
    Show(data, false, true);
    // The totals are 3, 21, 19 and 29. The runner-up is therefore Top with 19, not Left, and 19 -
    // 3 gives the 16.
    EXPECT_EQ(TextIn(Board(), "TextWinner")->GetText(), "You win with 3, 16 ahead of Top Robot!");
    // Reopened from the table's button during the next game: no line, no highlight.
    board->SetUserScoresData(data, {}, true, false, NAMES);
    EXPECT_FALSE(Shown("TextWinner"));
    EXPECT_FALSE(Find("UserPanelBottom")->FindDescendant("ImageWinBkg")->IsActiveSelf());
    EXPECT_FALSE(Rows()[0]->FindDescendant("WinBkgBottomUser")->IsActiveSelf());
}

TEST_F(ScoreBoard, RefillingReplacesTheRows) {
    ScoreBoardDataContainer data;
    data.AddScore(ScoreItem(1, 1, 2, 3, 4));
    Show(data, false, false);
    data.AddScore(ScoreItem(2, 1, 2, 3, 4));
    // The container still holds round 1, so this filling brings two rows. Had the earlier row
    // stayed, there would be three.
    board->SetUserScoresData(data, {}, false, false, NAMES);
    app.RunFrames(1);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(TextIn(Rows()[1], "TextRoundNumber")->GetText(), "Round[2]");
}

TEST_F(ScoreBoard, OpenedFromTheTableOnlyCloses) {
    ScoreBoardDataContainer data;
    data.AddScore(ScoreItem(1, 1, 2, 3, 4));
    Show(data, true, false);
    EXPECT_TRUE(Shown("ButtonClose"));
    EXPECT_FALSE(Shown("ButtonNewRound"));
    EXPECT_FALSE(Shown("ButtonEndGame"));
    EXPECT_TRUE(app.Tap("ButtonClose"));
    EXPECT_FALSE(board->IsOpened());
    // Closing only dismisses the board: the callback given in Show is not called.
    EXPECT_TRUE(choices.empty());
}

TEST_F(ScoreBoard, AChoiceIsRaisedAfterTheBoardClosed) {
    // At the end of a game the first button reads "New Game" but raises the same event as "New
    // Round", so whoever receives it must know for itself whether the game was over.
    const struct {
        bool gameEnd;
        const char* button;
        SCORE_BUTTON_EVENTS expected;
    } cases[] = {{false, "ButtonNewRound", SCORE_BUTTON_EVENTS::NEW_ROUND},
                 {true, "ButtonNewRound", SCORE_BUTTON_EVENTS::NEW_ROUND},
                 {true, "ButtonEndGame", SCORE_BUTTON_EVENTS::END_GAME}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The callback appends to one list for all cases; without this the count of 1 below would
        // fail from the second case on.
        choices.clear();
        ScoreBoardDataContainer data;
        data.AddScore(ScoreItem(1, 1, 2, 3, 4));
        Show(data, false, c.gameEnd);
        EXPECT_TRUE(app.Tap(c.button));
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(choices[0].event, c.expected);
        EXPECT_FALSE(choices[0].boardOpenWhenRaised);
        EXPECT_EQ(screens->StackSize(), 0u);
    }
}

// A double click on a choice: the first click closes the board and raises the
// choice; the second, reaching the button after it (a double click, or an
// Enter queued behind the click), raises nothing and leaves the dialog that
// the board covered open.
TEST_F(ScoreBoard, ADoubleClickOnAChoiceRaisesItOnce) {
    auto& below = AddDialog<StackTest::CountingDialog>("Below", Game::Screen::EnumDialogs::StatisticsDialog);
    // Opened once, before the loop, and expected to outlast both passes: the board goes on top of
    // it each time and leaves it as the only entry.
    screens->OpenDialog(&below);
    for (const char* button : {"ButtonNewRound", "ButtonEndGame"}) {
        SCOPED_TRACE(button);
        choices.clear();
        ScoreBoardDataContainer data;
        data.AddScore(ScoreItem(1, 1, 2, 3, 4));
        Show(data, false, true);
        ASSERT_TRUE(app.Tap(button));
        // Calls the button itself instead of tapping, so the click arrives although the board has
        // already closed.
        Find(button)->GetComponent<platform::Button>()->Click();
        app.RunFrames(1);
        EXPECT_EQ(choices.size(), 1u);
        EXPECT_TRUE(below.IsOpened());
        EXPECT_EQ(screens->StackSize(), 1u);
    }
}

TEST_F(ScoreBoard, BackClosesTheRoundEndBoardWithoutAChoice) {
    ScoreBoardDataContainer data;
    data.AddScore(ScoreItem(1, 1, 2, 3, 4));
    Show(data, false, false);
    app.PressBack();
    app.RunFrames(2);
    EXPECT_FALSE(board->IsOpened());
    // The stack's view and the element must agree: the board is not merely marked closed but also
    // hidden.
    EXPECT_FALSE(Board()->IsActiveSelf());
    EXPECT_TRUE(choices.empty());
}

// A long (endless) game: the board opens on the latest rounds, and the wheel
// or a drag brings the first ones back.
TEST_F(ScoreBoard, ALongGameShowsTheLatestRoundAndScrollsBackToTheFirst) {
    ScoreBoardDataContainer data;
    for (int round = 1; round <= 12; ++round) {
        data.AddScore(ScoreItem(round, round, 2, 3, 4));
    }
    Show(data, false, false);
    // Must hold before the checks on position, since a missing row would also pass as "not in
    // view".
    ASSERT_EQ(Rows().size(), 12u);
    platform::Element* window = ListWindow();
    EXPECT_TRUE(InView(Row(12), window));
    EXPECT_FALSE(InView(Row(1), window));

    app.Wheel(window->Name(), -20.0f);  // turned away from the player: the earlier rows come down
    EXPECT_TRUE(InView(Row(1), window));
    EXPECT_FALSE(InView(Row(12), window));

    board->SetUserScoresData(data, {}, false, false, NAMES);  // filled again: the latest is back in view
    app.RunFrames(1);
    EXPECT_TRUE(InView(Row(12), window));
    app.Drag(window->Name(), {0.0f, -1000.0f});  // the rows follow the finger down
    EXPECT_TRUE(InView(Row(1), window));
}

TEST_F(ScoreBoard, HoldingTheEyeHidesTheContent) {
    ScoreBoardDataContainer data;
    data.AddScore(ScoreItem(1, 1, 2, 3, 4));
    Show(data, false, false);
    // The eye says it works while held, and its words stay while peeking.
    EXPECT_EQ(TextIn(Find("ButtonEye"), "TextPeek")->GetText(), "Hold to peek");
    // Pressed and not released, as the content is hidden only while the button is held. The button
    // and its words must lie outside the hidden container, or they would vanish with it.
    ASSERT_TRUE(app.Press("ButtonEye"));
    EXPECT_FALSE(Find("MainHiddebleContainer")->IsActiveSelf());
    EXPECT_TRUE(Shown("ButtonEye"));
    EXPECT_TRUE(Shown("TextPeek"));
    app.Release();
    app.RunFrames(1);
    EXPECT_TRUE(Find("MainHiddebleContainer")->IsActiveSelf());
}

}  // namespace
