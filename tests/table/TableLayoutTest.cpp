// The table follows the window: a new size lays the player's hand out again.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Stage.h"
#include "platform/Text.h"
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
        for (CardWidget* card : Panel(SeatIndex::BottomSeatIndex)->Cards) {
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
    // Still the player's turn, and the sevens are lifted and tinted again.
    EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn());
    for (CardWidget* card : Panel(SeatIndex::BottomSeatIndex)->Cards) {
        EXPECT_EQ(card->TopTransparentLayer->IsActiveSelf(), card->Rank == 7) << card->cardString;
    }
    ExpectAllCardsAccounted();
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
