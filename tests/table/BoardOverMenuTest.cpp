// The round-end board arriving while the player has the in-game menu open.
#include <gtest/gtest.h>

#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

class BoardOverMenuTest : public TableFixture {};

// The menu is opened with back in the second before the board: the board
// must come up above it, so its button is the one pressed and the game goes on.
TEST_F(BoardOverMenuTest, TheBoardOpensAboveTheMenuAndItsChoiceContinuesTheGame) {
    TableSetup setup;
    setup.autoplay = true;
    setup.speed = "f";
    StartTable(setup);
    ASSERT_TRUE(UntilRoundOver());
    ASSERT_FALSE(Board()->IsOpened());
    mHeadless->PressBack();
    mHeadless->RunFrames(2);
    ASSERT_TRUE(Menu()->IsOpened());
    ASSERT_FALSE(Board()->IsOpened());

    ASSERT_TRUE(UntilScoreBoardOpen(5.0));
    EXPECT_TRUE(Menu()->IsOpened());  // still shown, underneath
    EXPECT_GT(Board()->Owner().SiblingIndex(), Menu()->Owner().SiblingIndex());
    EXPECT_EQ(Game::Screen::ScreenController::Instance()->Top(), Board());
    ASSERT_TRUE(mHeadless->Tap("ButtonNewRound"));
    EXPECT_FALSE(Board()->IsOpened());
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 2);
    // The menu the player opened is on top again, and back closes it.
    mHeadless->PressBack();
    mHeadless->RunFrames(2);
    EXPECT_FALSE(Menu()->IsOpened());
    EXPECT_EQ(Game::Screen::ScreenController::Instance()->StackSize(), 0u);
}

}  // namespace
}  // namespace Playing::Testing
