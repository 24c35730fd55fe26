// The table at every window shape a player may have, measured in pixels as drawn:
// the whole table inside the window, a hand a player can read and tap, texts
// large enough in an upright window, and nothing moving once the table stands.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/elements/Image.h"
#include "platform/widgets/Text.h"
#include "presentation/PlayingRoundInfoController.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/PlayingUserTurnIndicatorController.h"
#include "rules/RoundDataModel.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

// What a shape promises beyond the whole table inside the window: from 4:3 to
// 21:9 (and wider) a hand card at least a seventh of the window's height; from
// 9:16 to 9:21 one at least a sixth of its width and texts that read at arm's length.
enum class Promise { Wide, Between, Upright };

struct Shape {
    const char* name;
    platform::PixelSize window;
    Promise promise;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class TableShapesTest : public TableFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // Shows every overlay a round can show at once, so each is measured too.
    void ShowEverything() {
        for (const char* panel : {"BottomUserPanel", "LeftUserPanel", "TopUserPanel", "RightUserPanel"}) {
            platform::Element* root = mHeadless->Find(std::string("PlayingScene/") + panel);
            for (const char* part : {"TurnController", "ChatViewContainer", "PassedMark"}) {
                root->FindChild(part)->SetActive(true);
            }
            root->FindDescendant("ChatTextView")->GetComponent<platform::Text>()->SetText("PASS");
        }
        mHeadless->Find("ButtonPass")->SetActive(true);
        mHeadless->Find("RoundInfoPanel")->SetActive(true);
        mHeadless->Find("RoundInfoPanel")->GetComponent<PlayingRoundInfoController>()->SetData(4, 12, 5);
        Table()->Snackbar()->Show("Auto passed the Turn. You have no matching cards.");
        Table()->TurnIndicator()->Show("No matching card.");
        mHeadless->RunFrames(1);
    }

    // Every drawn part of the table (not its felt, not the frames that only group parts).
    std::vector<const platform::Element*> DrawnParts() {
        std::vector<const platform::Element*> parts;
        const auto visit = [&parts](const auto& self, const platform::Element& element) -> void {
            if (!element.IsActiveInHierarchy()) {
                return;
            }
            const bool drawn = element.GetComponent<platform::Image>() != nullptr ||
                               element.GetComponent<platform::Text>() != nullptr;
            if (drawn && !element.Stretch()) {
                parts.push_back(&element);
            }
            for (const auto& child : element.Children()) {
                self(self, *child);
            }
        };
        for (const auto& child : mHeadless->Find("PlayingScene")->Children()) {
            if (child->Name() != "ImageBackground") {
                visit(visit, *child);
            }
        }
        return parts;
    }

    std::vector<platform::PixelBox> StandingParts() {
        std::vector<platform::PixelBox> boxes;
        for (const char* part :
             {"PlayingScene/BottomUserPanel/PanelButton", "PlayingScene/LeftUserPanel/PanelButton",
              "PlayingScene/TopUserPanel/PanelButton", "PlayingScene/RightUserPanel/PanelButton",
              "ButtonBack", "ButtonScoreBoard", "CenterHeartBaseCard", "CenterClubBaseCard"}) {
            const platform::Element* element = mHeadless->Find(part);
            EXPECT_NE(element, nullptr) << part;
            boxes.push_back(element != nullptr ? mHeadless->PixelBoundsOf(*element) : platform::PixelBox{});
        }
        return boxes;
    }
};

TEST_P(TableShapesTest, TheWholeTableFitsTheWindowAndReadsWell) {
    const Shape shape = GetParam();
    const float width = static_cast<float>(shape.window.width);
    const float height = static_cast<float>(shape.window.height);
    mHeadless->Resize(shape.window);
    mManager->userName = "Bartholomew Maximili";  // as long as a name may be
    TableSetup setup;
    setup.stackedDeal = DealWithBottomHand(
        {"S-2", "H-7", "S-9", "S-13", "H-1", "H-5", "H-12", "D-3", "D-10", "C-4", "C-6", "C-9", "C-11"});
    StartTable(setup);
    mHeadless->RunFrames(1);
    const std::vector<platform::PixelBox> atStart = StandingParts();
    ASSERT_TRUE(UntilBottomTurn());
    mHeadless->Advance(2.0);

    // The table stands where it stood before the deal: nothing jumps once dealt.
    const std::vector<platform::PixelBox> dealt = StandingParts();
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        EXPECT_NEAR(dealt[i].left, atStart[i].left, 0.5f) << i;
        EXPECT_NEAR(dealt[i].top, atStart[i].top, 0.5f) << i;
    }

    // The player's hand: 13 cards, each at least a sixth of an upright window wide.
    const auto& hand = Panel(SeatIndex::BottomSeatIndex)->Cards();
    ASSERT_EQ(hand.size(), 13u);
    const platform::PixelBox card = mHeadless->PixelBoundsOf(hand.front()->Element());
    if (shape.promise == Promise::Upright) {
        EXPECT_GE(card.Width(), width / 6.0f);
    } else if (shape.promise == Promise::Wide) {
        EXPECT_GE(card.Height(), height / 7.0f);
    }
    // Every card shows its corner: neighbours in a row stand at least a fifth of a card apart.
    for (std::size_t i = 1; i < hand.size(); ++i) {
        const platform::PixelBox left = mHeadless->PixelBoundsOf(hand[i - 1]->Element());
        const platform::PixelBox right = mHeadless->PixelBoundsOf(hand[i]->Element());
        if (std::abs(left.top - right.top) < 1.0f) {
            EXPECT_GE(right.left - left.left, card.Width() / 5.0f) << hand[i]->cardString;
        }
    }

    ShowEverything();
    for (const platform::Element* part : DrawnParts()) {
        const platform::PixelBox box = mHeadless->PixelBoundsOf(*part);
        EXPECT_GE(box.left, -0.5f) << part->Path();
        EXPECT_GE(box.top, -0.5f) << part->Path();
        EXPECT_LE(box.right, width + 0.5f) << part->Path();
        EXPECT_LE(box.bottom, height + 0.5f) << part->Path();
    }
    // Every seat's name fits its panel, the longest one too.
    for (const char* panel : {"BottomUserPanel", "LeftUserPanel", "TopUserPanel", "RightUserPanel"}) {
        platform::Element* root = mHeadless->Find(std::string("PlayingScene/") + panel);
        const platform::Element* name = root->FindChild("tvName");
        EXPECT_LE(name->GetComponent<platform::Text>()->Layout().extent.x, name->Size().x) << panel;
        const platform::PixelBox nameBox = mHeadless->PixelBoundsOf(*name);
        const platform::PixelBox panelBox = mHeadless->PixelBoundsOf(*root->FindChild("PanelButton"));
        EXPECT_GE(nameBox.left, panelBox.left) << panel;
        EXPECT_LE(nameBox.right, panelBox.right) << panel;
    }
    // The piles lie between the robots' hands and the player's.
    const float robotFans =
        mHeadless->PixelBoundsOf(Panel(SeatIndex::TopSeatIndex)->Cards().front()->Element()).bottom;
    EXPECT_LT(robotFans, mHeadless->PixelBoundsOf(*mHeadless->Find("CenterClubBaseCard")).top);

    if (shape.promise == Promise::Upright) {
        // Texts at least 14 pixels high in a window 720 pixels wide, in proportion in another.
        const float least = 14.0f * width / 720.0f;
        const auto& texts = mHeadless->Driver().LastFrameTexts();
        ASSERT_FALSE(texts.empty());
        for (const auto& text : texts) {
            EXPECT_GE(static_cast<float>(text.pixelSize), least - 0.5f) << text.text;
        }
        // The table's buttons are a finger's size: 44 pixels of a phone 390 pixels wide.
        const float finger = 44.0f * width / 390.0f;
        for (const char* button : {"ButtonBack", "ButtonScoreBoard", "ToggleRoundInfo", "ButtonPass"}) {
            const platform::PixelBox box = mHeadless->PixelBoundsOf(*mHeadless->Find(button));
            EXPECT_GE(box.Height(), finger) << button;
            EXPECT_GE(box.Width(), finger) << button;
        }
    }
    ExpectAllCardsAccounted();
}

INSTANTIATE_TEST_SUITE_P(Shapes, TableShapesTest,
                         ::testing::Values(Shape{"FourByThree", {960, 720}, Promise::Wide},
                                           Shape{"SixteenByNine", {1280, 720}, Promise::Wide},
                                           Shape{"TwentyOneByNine", {1680, 720}, Promise::Wide},
                                           Shape{"WiderStill", {1280, 520}, Promise::Wide},
                                           Shape{"FiveByFour", {900, 720}, Promise::Between},
                                           Shape{"Square", {800, 800}, Promise::Between},
                                           Shape{"ThreeByFour", {768, 1024}, Promise::Between},
                                           Shape{"NineBySixteen", {720, 1280}, Promise::Upright},
                                           Shape{"NineByNineteenAndAHalf", {780, 1690}, Promise::Upright},
                                           Shape{"NineByTwentyOne", {720, 1680}, Promise::Upright},
                                           Shape{"Phone", {390, 844}, Promise::Upright}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::string(shape.param.name);
                         });

}  // namespace
}  // namespace Playing::Testing
