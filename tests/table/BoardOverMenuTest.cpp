// The round-end board and the in-game menu: the table stands still while the
// menu is open, so the board comes only once the menu is closed, and its
// choice goes on with the game.
#include <gtest/gtest.h>

#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

class BoardOverMenuTest : public TableFixture {};

// The menu is opened with back in the second before the board: the board
// waits for it, then comes up on top, and its choice continues the game.
TEST_F(BoardOverMenuTest, TheBoardWaitsForTheMenuToCloseAndItsChoiceContinuesTheGame) {
    TableSetup setup;
    setup.autoplay = true;
    setup.speed = "f";
    StartTable(setup);
    ASSERT_TRUE(UntilRoundOver());
    ASSERT_FALSE(Board()->IsOpened());
    mHeadless->PressBack();
    mHeadless->RunFrames(2);
    ASSERT_TRUE(Menu()->IsOpened());

    mHeadless->Advance(10.0);
    EXPECT_FALSE(Board()->IsOpened()) << "the table stands still under the menu";
    EXPECT_TRUE(Menu()->IsOpened());

    mHeadless->PressBack();
    mHeadless->RunFrames(2);
    EXPECT_FALSE(Menu()->IsOpened());
    ASSERT_TRUE(UntilScoreBoardOpen(5.0));
    EXPECT_EQ(Game::Screen::ScreenController::Instance()->Top(), Board());
    ASSERT_TRUE(mHeadless->Tap("ButtonNewRound"));
    EXPECT_FALSE(Board()->IsOpened());
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 2);
    EXPECT_EQ(Game::Screen::ScreenController::Instance()->StackSize(), 0u);
    // The next round is dealt as ever, the board's own dialog no longer covering the table.
    ASSERT_TRUE(UntilBottomTurn(30.0));
    ExpectAllCardsAccounted();
}

}  // namespace
}  // namespace Playing::Testing
