// "Leave Playing" while a game runs asks first, with the scene's alert: staying
// goes back to the game, leaving goes home and leaves the game unfinished. With
// no game running (its end reached) the menu leaves at once.
#include "platform/widgets/Text.h"
#include "presentation/SimpleAlertDialogController.h"
#include "settings/GameStatisticsManager.h"
#include "shell/PlayingBackMenuController.h"
#include "tests/shell/AppFixture.h"

namespace {

using Game::GameStatisticsManager;
using Game::Dialog::PlayingBackMenuController;
using Game::Dialog::SimpleAlertDialogController;

class LeaveTableTest : public ShellTesting::TableAppFixture {
protected:
    void TapLeaveInTheMenu() {
        app.PressBack();
        app.RunFrames(2);
        ASSERT_NE(TopAs<PlayingBackMenuController>(), nullptr);
        ASSERT_TRUE(app.Tap("ButtonLeavePlaying"));
        app.RunFrames(2);
    }
    std::string TextOf(const char* path) { return app.Find(path)->GetComponent<platform::Text>()->GetText(); }
    bool AtHome() {
        return app.AdvanceUntil([&] { return app.App().Scenes().ActiveSceneName() == "MainScene"; }, 5.0);
    }
};

TEST_F(LeaveTableTest, LeavingARunningGameAsksAndStayingGoesBackToTheGame) {
    Load("PlayingScene");
    ASSERT_TRUE(GameStatisticsManager::IsGameInProgress());
    TapLeaveInTheMenu();
    ASSERT_NE(TopAs<SimpleAlertDialogController>(), nullptr) << "the alert asks over the menu";
    EXPECT_EQ(Screens().StackSize(), 2u);
    EXPECT_EQ(TextOf("PlayingScene/SimpleAlertDialog/Panel/TextTitle"), "Leave this game?");
    EXPECT_EQ(TextOf("PlayingScene/SimpleAlertDialog/Panel/ButtonLeft/Text"), "Keep Playing");
    EXPECT_EQ(TextOf("PlayingScene/SimpleAlertDialog/Panel/ButtonRight/Text"), "Leave");
    app.PressBack();  // an alert is answered, never dismissed
    app.RunFrames(2);
    EXPECT_EQ(Screens().StackSize(), 2u);

    ASSERT_TRUE(app.Tap("PlayingScene/SimpleAlertDialog/Panel/ButtonLeft"));
    app.RunFrames(2);
    EXPECT_EQ(Screens().StackSize(), 0u) << "the menu closes too: back to the game";
    app.Advance(1.5);
    EXPECT_EQ(app.App().Scenes().ActiveSceneName(), "PlayingScene");
    EXPECT_TRUE(GameStatisticsManager::IsGameInProgress());
    EXPECT_EQ(GameStatisticsManager::Read().gamesLeft, 0);

    TapLeaveInTheMenu();
    ASSERT_TRUE(app.Tap("PlayingScene/SimpleAlertDialog/Panel/ButtonRight"));
    ASSERT_TRUE(AtHome());
    EXPECT_EQ(GameStatisticsManager::Read().gamesLeft, 1);
    EXPECT_FALSE(GameStatisticsManager::IsGameInProgress());
}

TEST_F(LeaveTableTest, WithTheGamesEndReachedTheMenuLeavesAtOnce) {
    Load("PlayingScene");
    GameStatisticsManager::OnGameFinished(5, 40, true);  // as the last round's end counts it
    TapLeaveInTheMenu();
    EXPECT_EQ(TopAs<SimpleAlertDialogController>(), nullptr);
    ASSERT_TRUE(AtHome());
    EXPECT_EQ(GameStatisticsManager::Read().gamesLeft, 0);
}

}  // namespace
