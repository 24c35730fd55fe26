// A dialog over a table that plays itself: the table stands still under it,
// and when it closes the game goes on where it was.
#include <string>

#include <gtest/gtest.h>

#include "rules/RoundDataModel.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

class AutoplayPauseTest : public TableFixture {
protected:
    static constexpr double MENU_OPEN_FOR = 3.0;

    void StartSelfPlayingTable() {
        TableSetup setup;
        setup.autoplay = true;
        StartTable(setup);
    }

    // Back opens the menu, back closes it a while later.
    void CoverTheTableWithTheMenu() {
        mHeadless->PressBack();
        ASSERT_TRUE(Menu()->IsOpened());
        ASSERT_TRUE(Table()->Clock().IsPaused());
        mHeadless->Advance(MENU_OPEN_FOR);
        mHeadless->PressBack();
        ASSERT_FALSE(Menu()->IsOpened());
    }
};

// The player's own turn, played by the autoplayer: a moment's thought (0.3 s),
// then two taps 0.1 s apart. The menu opened meanwhile holds the move, which
// comes once it is closed; a double tap the menu cut in two is made again.
TEST_F(AutoplayPauseTest, TheMenuDuringThePlayersTurnHoldsTheMoveThatComesOnceItIsClosed) {
    const struct {
        const char* name;
        double seconds;  // after the turn opened
    } moments[] = {{"as the turn opens", 0.0}, {"in the thought", 0.2}, {"between the two taps", 0.35}};
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        StartSelfPlayingTable();
        ASSERT_TRUE(UntilBottomTurn());
        mHeadless->RunFrames(static_cast<int>(moment.seconds * 60.0));
        ASSERT_TRUE(RoundDataModel::Instance().IsBottomTurn());
        const std::size_t handBefore = Table()->Model().HandOf(SeatIndex::BottomSeatIndex).size();
        CoverTheTableWithTheMenu();
        EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn()) << "the player moved under the menu";
        EXPECT_EQ(Table()->Model().HandOf(SeatIndex::BottomSeatIndex).size(), handBefore);
        EXPECT_TRUE(mHeadless->AdvanceUntil([] { return !RoundDataModel::Instance().IsBottomTurn(); }, 5.0))
            << "the player's turn waits for ever";
        EXPECT_EQ(Table()->Model().HandOf(SeatIndex::BottomSeatIndex).size(), handBefore - 1);
    }
}

}  // namespace
}  // namespace Playing::Testing
