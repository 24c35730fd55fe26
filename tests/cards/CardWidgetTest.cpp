/*
 * Pins how a card widget and the art loader behave inside a headless application. The fixture
 * holds one application and the card art built over its resources; a test then instantiates cards
 * under the scene root, gives them an identity such as "D-12" and reads back the state of their
 * elements. The loader tests check image paths and counts instead, first over the application's
 * own asset folder and then over a small temporary tree written to disk. Identity comes first in
 * the widget tests, since art, rank and sort position are checked only after SetString.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/elements/Image.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/LogRecorder.h"
#include "presentation/CardArt.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/CardWidget.h"
#include "rules/CardGenerator.h"
#include "rules/HandOrder.h"
#include "timing/BottomCardAnimationHandler.h"
#include "timing/DoubleClickEventListener.h"

namespace Playing {
namespace {

// GoogleTest builds a new fixture for each test, so cards and settings do not carry over through
// these members.
class CardWidgetTest : public ::testing::Test {
protected:
    // Puts a new instance of the card template under the scene root and attaches the widget to it.
    // Each call makes another card, so a test can hold several at once. The application must
    // already have its layouts and scene root.
    CardWidget& MakeCard() {
        platform::Element* element =
            app.App().Layouts().Instantiate(CardWidget::TEMPLATE, app.App().SceneRoot());
        EXPECT_NE(element, nullptr);
        return element->AddComponent<CardWidget>(app.App().GetResources());
    }

    // Must stay above cardArt, whose initializer calls app. Members are destroyed in reverse
    // order, so the art also goes before the application it was built from.
    platform::HeadlessApp app;
    CardArt cardArt{app.App().GetResources()};
};

TEST_F(CardWidgetTest, SetStringGivesIdentityArtAndAFaceDownCardOnTheDeck) {
    CardWidget& card = MakeCard();
    EXPECT_EQ(card.ToString(), "NULL CARD");
    // The deck point, position and scale are set to values that differ from the expected outcome,
    // so the checks below prove that SetString moves the card from (500, 300) to the deck point
    // and scales it from 1.0 to 0.85.
    card.SetDeckPoint({12.0f, -40.0f});
    card.Element().SetPosition({500.0f, 300.0f});
    card.Element().SetScale(1.0f);
    card.SetString("D-12");

    EXPECT_EQ(card.Suit, CardSuit::DIAMOND);
    EXPECT_EQ(card.Rank, 12);
    EXPECT_EQ(card.ToString(), "D-12");
    EXPECT_EQ(card.Element().Name(), "D-12");
    EXPECT_FALSE(card.IsFaceUp());
    EXPECT_TRUE(card.BackgroundPanel->IsActiveSelf());
    EXPECT_EQ(card.Element().Position(), (Game::Vector2{12.0f, -40.0f}));
    EXPECT_EQ(card.Element().Size(), (Game::Vector2{193.0f, 242.0f}));
    EXPECT_FLOAT_EQ(card.Element().Scale(), 0.85f);
    // The path is made of the style folder, the suit folder and the rank as a two-digit file name.
    // For "D-12" that is Default, Diamond and 12.png, and both corners share it.
    EXPECT_EQ(card.TopRankIcon->GetSprite().path,
              "CardResources/CardComponents/Default/Ranks/Diamond/12.png");
    EXPECT_EQ(card.BottomRankIcon->GetSprite().path, card.TopRankIcon->GetSprite().path);
    // The two suit images have different roles: 00.png is the large centre icon and 01.png the
    // small one beside the rank.
    EXPECT_EQ(card.CenterIcon->GetSprite().path, "CardResources/CardComponents/Default/Suits/Diamond/00.png");
    EXPECT_EQ(card.TopSuitIcon->GetSprite().path,
              "CardResources/CardComponents/Default/Suits/Diamond/01.png");
    EXPECT_TRUE(card.CenterIcon->GetSprite().IsValid());
}

TEST_F(CardWidgetTest, FaceAndBackAreExclusiveAndTheTintLayerComesAndGoes) {
    CardWidget& card = MakeCard();
    card.SetString("H-7");
    card.ShowFrontPanel();
    EXPECT_TRUE(card.IsFaceUp());
    EXPECT_FALSE(card.BackgroundPanel->IsActiveSelf());
    // Turning the card back must hide the front as well as show the back, so both panels are
    // checked.
    card.ShowBackground();
    EXPECT_FALSE(card.FrontPanel->IsActiveSelf());
    EXPECT_TRUE(card.BackgroundPanel->IsActiveSelf());

    const auto yellow = platform::Color::FromBytes(255, 255, 0, 0.6f);
    card.SetColorFilter(yellow);
    EXPECT_TRUE(card.TopTransparentLayer->IsActiveSelf());
    EXPECT_EQ(card.TopTransparentLayer->GetComponent<platform::Image>()->GetColor(), yellow);
    card.ClearColorFilter();
    EXPECT_FALSE(card.TopTransparentLayer->IsActiveSelf());
    // Clearing has to reset the stored colour to the default as well as hide the layer; checking
    // only the active flag would miss a leftover yellow.
    EXPECT_EQ(card.TopTransparentLayer->GetComponent<platform::Image>()->GetColor(), platform::Color{});
}

TEST_F(CardWidgetTest, ATemplateWithoutPartsIsToleratedAndGetsItsTouchParts) {
    // A plain element has none of the template's panels or icons. The two touch components are
    // looked up before any other call, so attaching the widget must itself have added them.
    platform::Element& bare = app.App().SceneRoot().AddChild("Bare");
    CardWidget& card = bare.AddComponent<CardWidget>(app.App().GetResources());
    EXPECT_NE(bare.GetComponent<Game::BottomCardAnimationHandler>(), nullptr);
    EXPECT_NE(bare.GetComponent<Game::DoubleClickEventListener>(), nullptr);
    // These calls have no parts to act on and must simply return, while the identity is still
    // read: "C-3" gives rank 3.
    card.SetString("C-3");
    card.ShowFrontPanel();
    card.SetColorFilter(platform::Color::FromBytes(255, 255, 0, 0.6f));
    card.ClearColorFilter();
    EXPECT_EQ(card.Rank, 3);
    EXPECT_FALSE(card.IsFaceUp()) << "no face group to show";
}

TEST_F(CardWidgetTest, TouchPartsFollowTheHandIndexAndSwitch) {
    CardWidget& card = MakeCard();
    card.SetString("S-9");
    EXPECT_FALSE(card.DoubleTap->Enabled()) << "a new card does not listen";
    // One call sets the hand index on both touch components and switches them together. Index 3
    // with true enables both; -1 with false takes the card out of the hand again.
    card.SetBottomAnimationListener(3, true);
    EXPECT_EQ(card.DoubleTap->CardIndex, 3);
    EXPECT_EQ(card.PointerFeedback->indexInBottomCards, 3);
    EXPECT_TRUE(card.DoubleTap->Enabled());
    EXPECT_TRUE(card.PointerFeedback->Enabled());
    card.SetBottomAnimationListener(-1, false);
    EXPECT_EQ(card.DoubleTap->CardIndex, -1);
    EXPECT_FALSE(card.PointerFeedback->Enabled());
}

TEST_F(CardWidgetTest, WidgetsSortAsTheirCardsDo) {
    // Holds plain pointers; the widgets themselves belong to elements in the scene, so sorting
    // moves only the pointers.
    std::vector<CardWidget*> hand;
    for (const char* id : {"D-2", "S-13", "H-1", "S-2"}) {
        hand.push_back(&MakeCard());
        hand.back()->SetString(id);
    }
    // Suit decides before rank: S-13 comes ahead of D-2 although its rank is higher. Within spades
    // the lower rank leads, so the input D-2, S-13, H-1, S-2 ends as S-2, S-13, H-1, D-2.
    SortHand(hand);
    EXPECT_EQ(hand[0]->cardString, "S-2");
    EXPECT_EQ(hand[1]->cardString, "S-13");
    EXPECT_EQ(hand[3]->cardString, "D-2");
}

TEST_F(CardWidgetTest, TheLoaderReadsTheFolderTreeAndFillsTheDeckArtMap) {
    // The test creates no loader, so it depends on the shared instance being in place once the
    // fixture is built.
    const CardSpriteLoader* loader = CardSpriteLoader::GetInstance();
    ASSERT_NE(loader, nullptr);
    // Backgrounds and icons have only a lower bound, so more images may be added, whereas each
    // suit and style needs exactly 13 ranks and 2 suit images.
    EXPECT_GE(loader->background.backgrounds.size(), 2u);
    EXPECT_GE(loader->background.Icons.size(), 2u);
    for (const auto suit : {CardSuit::CLUB, CardSuit::DIAMOND, CardSuit::HEART, CardSuit::SPADE}) {
        for (int style : {0, 1}) {
            EXPECT_EQ(loader->componentResources.ranksSpriteForAllType.at(suit).at(style).size(), 13u);
            EXPECT_EQ(loader->componentResources.suitSpriteForAllType.at(suit).at(style).size(), 2u);
        }
    }
    // Style 0 reads from the Default folder and style 1 from Type1. Rank 1 maps to 01.png, so file
    // numbers follow the rank and do not start at zero.
    const auto art = loader->GetWidgetSpriteData(0, "S-1");
    ASSERT_TRUE(art.has_value());
    EXPECT_EQ(art->RankIcon, "CardResources/CardComponents/Default/Ranks/Spade/01.png");
    EXPECT_EQ(art->SuitIcon, "CardResources/CardComponents/Default/Suits/Spade/01.png");
    EXPECT_EQ(art->CenterIcon, "CardResources/CardComponents/Default/Suits/Spade/00.png");
    EXPECT_EQ(art->CardBakgroundImage, "CardResources/BackGrounds/BlindCards/00.png");
    EXPECT_EQ(art->CardTypeImage, "CardResources/BackGrounds/Icons/00.png");
    EXPECT_EQ(loader->GetWidgetSpriteData(1, "H-13")->RankIcon,
              "CardResources/CardComponents/Type1/Ranks/Heart/13.png");

    const auto& generator = CardGenerator::GetInstance();
    // Four suits of 13 ranks give 52 entries, keyed by card strings such as "C-10".
    EXPECT_EQ(generator.cardSpriteDataMap.size(), 52u);
    EXPECT_EQ(generator.GetSpriteData("C-10")->RankIcon,
              "CardResources/CardComponents/Default/Ranks/Club/10.png");
}

TEST(CardSpriteLoader, AShortFolderIsAPackagingErrorNotACrash) {
    const auto root = std::filesystem::temp_directory_path() / "pellmara-short-art";
    // Removes what an interrupted run may have left, since an extra rank image would change which
    // cards count as complete.
    std::filesystem::remove_all(root);
    const auto ranks = root / "CardResources/CardComponents/Default/Ranks/Heart";
    const auto suits = root / "CardResources/CardComponents/Default/Suits/Heart";
    std::filesystem::create_directories(ranks);
    std::filesystem::create_directories(suits);
    std::filesystem::create_directories(root / "CardResources/BackGrounds/BlindCards");
    std::filesystem::create_directories(root / "CardResources/BackGrounds/Icons");
    for (const auto& file : {ranks / "01.png", ranks / "02.png", suits / "00.png", suits / "01.png",
                             root / "CardResources/BackGrounds/BlindCards/00.png",
                             root / "CardResources/BackGrounds/Icons/00.png"}) {
        std::ofstream(file) << "";  // only names are listed; nothing is decoded
    }
    platform::HeadlessOptions options;
    options.assetFolder = root.string();
    platform::HeadlessApp app(options);
    // Stands before the loader so that messages logged during loading or lookup are both recorded.
    platform::LogRecorder log;
    const CardSpriteLoader loader(app.App().GetResources());
    // Two rank images cover H-1 and H-2, so H-2 is the last card with art and H-3 the first
    // without. A missing card gives an empty optional rather than an exception.
    EXPECT_TRUE(loader.GetWidgetSpriteData(0, "H-2").has_value());
    EXPECT_FALSE(loader.GetWidgetSpriteData(0, "H-3").has_value()) << "only two rank images";
    EXPECT_FALSE(loader.GetWidgetSpriteData(0, "S-1").has_value()) << "no spade folder";
    EXPECT_FALSE(loader.GetWidgetSpriteData(1, "H-1").has_value()) << "no second style";
    EXPECT_TRUE(log.Contains("card art incomplete for H-3"));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Playing
