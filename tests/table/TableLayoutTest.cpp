// The table follows the window: a new size lays the player's hand out again.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/elements/Stage.h"
#include "platform/widgets/Text.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/PlayingUserTurnIndicatorController.h"
#include "rules/RoundDataModel.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

class TableLayoutTest : public TableFixture {
protected:
    // Whether every card of the bottom hand lies wholly inside the canvas.
    bool HandInsideCanvas() {
        const float half = mHeadless->GetStage().CanvasSize().x / 2.0f;
        for (CardWidget* card : Panel(SeatIndex::BottomSeatIndex)->Cards()) {
            const float cardHalf = CardWidget::CardWidth * card->Element().Scale() / 2.0f;
            if (std::abs(card->Element().WorldPosition().x) + cardHalf > half + 0.5f) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(TableLayoutTest, ANarrowerWindowLaysTheHandOutAgainWithItsHints) {
    // A very wide window when the screen is measured, then an ordinary one.
    mHeadless->Resize({3840, 1080});
    TableSetup setup;
    setup.stackedDeal = DealWithBottomHand(
        {"H-7", "S-7", "D-7", "C-7", "H-1", "H-2", "H-3", "S-9", "S-10", "D-11", "D-12", "C-4", "C-5"});
    StartTable(setup);
    ASSERT_TRUE(UntilBottomTurn());
    ASSERT_TRUE(HandInsideCanvas());

    mHeadless->Resize({1920, 1080});
    mHeadless->RunFrames(1);
    mHeadless->Advance(3.0);
    EXPECT_TRUE(HandInsideCanvas());
    // Still the player's turn, and the seven of hearts is lifted and tinted again.
    EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn());
    for (CardWidget* card : Panel(SeatIndex::BottomSeatIndex)->Cards()) {
        EXPECT_EQ(card->TopTransparentLayer->IsActiveSelf(), card->cardString == "H-7") << card->cardString;
    }
    ExpectAllCardsAccounted();
}

// A window taller than wide puts the three robots in a row along the top, the
// piles under them and the player's hand lowest; a wide window again puts
// everything back where the scene has it.
TEST_F(TableLayoutTest, ATallWindowRowsTheRobotsAboveThePilesAndAWideOnePutsThemBack) {
    StartTable();
    ASSERT_TRUE(UntilBottomTurn());
    const auto handY = [this](SeatIndex seat) {
        return Panel(seat)->Cards().front()->Element().WorldPosition().y;
    };
    const auto panelAt = [this](const char* panel) {
        return mHeadless->Find(std::string("PlayingScene/") + panel + "/PanelButton")->WorldPosition();
    };
    const Game::Vector2 leftPanel = panelAt("LeftUserPanel");
    const float wideLeftHand = handY(SeatIndex::LeftSeatIndex);

    for (const platform::PixelSize tall :
         {platform::PixelSize{1080, 1920}, platform::PixelSize{1080, 2400}}) {
        mHeadless->Resize(tall);
        mHeadless->Advance(3.0);
        const Game::Vector2 canvas = mHeadless->GetStage().CanvasSize();
        ASSERT_GT(canvas.y, canvas.x);
        EXPECT_FLOAT_EQ(handY(SeatIndex::TopSeatIndex), handY(SeatIndex::LeftSeatIndex));
        EXPECT_FLOAT_EQ(handY(SeatIndex::LeftSeatIndex), handY(SeatIndex::RightSeatIndex));
        EXPECT_GT(handY(SeatIndex::LeftSeatIndex), 300.0f) << "above the piles";
        EXPECT_LT(handY(SeatIndex::BottomSeatIndex), -canvas.y / 4.0f) << "in the lower part";
        EXPECT_GT(handY(SeatIndex::BottomSeatIndex) - 121.0f, -canvas.y / 2.0f) << "inside the canvas";
        EXPECT_TRUE(HandInsideCanvas());
        for (const char* button : {"ButtonBack", "ButtonScoreBoard"}) {
            EXPECT_GT(mHeadless->Find(button)->WorldPosition().y, canvas.y / 2.0f - 150.0f) << button;
        }
        EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn()) << "a new arrangement changes no play";
    }
    mHeadless->Resize({1920, 1080});
    mHeadless->Advance(3.0);
    EXPECT_EQ(panelAt("LeftUserPanel"), leftPanel);
    EXPECT_FLOAT_EQ(handY(SeatIndex::LeftSeatIndex), wideLeftHand);
    ExpectAllCardsAccounted();
}

// The upright table draws the trophy larger; looking at the score board (and
// closing it) leaves it that size, as it leaves the menu button.
TEST_F(TableLayoutTest, TheScoreBoardLeavesTheUprightTrophyItsSize) {
    mHeadless->Resize({1080, 1920});
    StartTable();
    ASSERT_TRUE(UntilBottomTurn());
    mHeadless->Advance(1.0);
    platform::Element* trophy = mHeadless->Find("ButtonScoreBoard");
    const float upright = trophy->Scale();
    ASSERT_GT(upright, 1.0f);
    ASSERT_TRUE(mHeadless->Tap("ButtonScoreBoard"));
    mHeadless->Advance(1.0);
    mHeadless->PressBack();
    mHeadless->Advance(1.0);
    EXPECT_FLOAT_EQ(trophy->Scale(), upright);
}

// The notice and the message bar are as wide as their text: one line, inside the pill.
TEST_F(TableLayoutTest, TheNoticeAndTheMessageBarFitTheirText) {
    StartTable();
    struct Case {
        const char* pill;
        std::function<void(const std::string&)> show;
    };
    const Case cases[] = {
        {"PlayingSnackbar", [this](const std::string& m) { Table()->Snackbar()->Show(m); }},
        {"PlayingUserTurnIndicator", [this](const std::string& m) { Table()->TurnIndicator()->Show(m); }},
    };
    const float halfCanvas = mHeadless->GetStage().CanvasSize().x / 2.0f;
    for (const Case& c : cases) {
        for (const char* message : {"No matching card.", "Auto passed the Turn. You have no matching cards.",
                                    "It's not your turn. Please wait for turn!"}) {
            c.show(message);
            mHeadless->RunFrames(1);
            platform::Element* pill = mHeadless->Find(c.pill);
            platform::Element* text = pill->FindDescendant("TextMessage");
            const auto* component = text->GetComponent<platform::Text>();
            const float needed =
                mHeadless->GetStage().Measurer().Width(message, component->FontSize(), component->Bold());
            EXPECT_GE(text->Size().x, needed) << c.pill << ": " << message;
            EXPECT_EQ(component->Layout().lineCount, 1) << c.pill << ": " << message;
            const float left = pill->WorldPosition().x - pill->Size().x / 2.0f;
            const float textLeft = text->WorldPosition().x - text->Size().x / 2.0f;
            EXPECT_GE(textLeft, left) << c.pill << ": " << message;
            EXPECT_LE(textLeft + text->Size().x, left + pill->Size().x) << c.pill << ": " << message;
            EXPECT_GE(left, -halfCanvas) << c.pill;
            EXPECT_LE(left + pill->Size().x, halfCanvas) << c.pill;
        }
    }
}

}  // namespace
}  // namespace Playing::Testing
