/*
 * These tests pin down the card rules from the bottom up: suit letters and card types, seat order,
 * card identifiers, the deck catalogue, and finally the sorting and scoring of a hand.
 * Expectations are mostly written as identifiers such as "H-7", with Hand and Identifiers from the
 * support header converting to cards and back. Two things are shared by the process: the random
 * source, which is seeded before seats are drawn, and the current CardGenerator, which one test
 * replaces for the length of its own scope.
 */
#include <algorithm>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "common/core/AppInstance.h"
#include "common/core/RandomSource.h"
#include "rules/CardGenerator.h"
#include "rules/HandOrder.h"
#include "rules/SeatIndex.h"
#include "tests/rules/CardTestSupport.h"

namespace Playing {
namespace {

using Testing::Hand;
using Testing::Identifiers;

TEST(CardsExtension, SuitLettersBothWays) {
    struct Case {
        const char* letter;
        CardSuit suit;
    };
    // Either letter case is accepted. "SS" must give NONE, which shows that the whole text is
    // matched and not just its first letter; unknown or empty text gives NONE too instead of
    // throwing.
    for (const Case& c : {Case{"S", CardSuit::SPADE}, Case{"h", CardSuit::HEART},
                          Case{"D", CardSuit::DIAMOND}, Case{"c", CardSuit::CLUB}, Case{"J", CardSuit::JOKER},
                          Case{"X", CardSuit::NONE}, Case{"", CardSuit::NONE}, Case{"SS", CardSuit::NONE}}) {
        EXPECT_EQ(CardsExtension::GetSuitValue(c.letter), c.suit) << c.letter;
    }
    EXPECT_EQ(CardsExtension::GetStringValue(CardSuit::SPADE), "S");
    EXPECT_EQ(CardsExtension::GetStringValue(CardSuit::DIAMOND), "D");
    EXPECT_EQ(CardsExtension::GetStringValue(CardSuit::JOKER), "J");
    // A suit without a letter prints as "--", and so does an integer outside the enum. Unknown
    // text therefore does not survive a round trip: "X" becomes NONE, which prints as "--".
    EXPECT_EQ(CardsExtension::GetStringValue(CardSuit::NONE), "--");
    EXPECT_EQ(CardsExtension::GetStringValue(static_cast<CardSuit>(17)), "--");
}

TEST(CardsExtension, CardTypeFollowsTheRankAlone) {
    // The seven divides a suit into two runs: ranks 6 down to 1 go below it and 8 up to 13 above
    // it. The ace is rank 1, so it ends the lower run.
    EXPECT_EQ(CardsExtension::GetCardType(7), CardType::SEVENTH_CARD);
    for (int rank = 1; rank <= 6; ++rank) {
        EXPECT_EQ(CardsExtension::GetCardType(rank), CardType::LOWER_CARD) << rank;
    }
    for (int rank = 8; rank <= 13; ++rank) {
        EXPECT_EQ(CardsExtension::GetCardType(rank), CardType::HIGHER_CARD) << rank;
    }
}

TEST(SeatIndexExtension, TurnOrderGoesRoundTheTable) {
    EXPECT_EQ(SeatIndexExtension::GetNextTurn(SeatIndex::BottomSeatIndex), SeatIndex::LeftSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetNextTurn(SeatIndex::LeftSeatIndex), SeatIndex::TopSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetNextTurn(SeatIndex::TopSeatIndex), SeatIndex::RightSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetNextTurn(SeatIndex::RightSeatIndex), SeatIndex::BottomSeatIndex);
    for (const auto seat : ALL_SEATS) {
        auto s = seat;
        // Four steps from a seat must lead back to it, so no seat is skipped or visited twice in a
        // lap.
        for (int i = 0; i < 4; ++i) {
            s = SeatIndexExtension::GetNextTurn(s);
        }
        EXPECT_EQ(s, seat);
    }
    EXPECT_EQ(SeatIndexExtension::GetNextTurn(static_cast<SeatIndex>(7)), SeatIndex::BottomSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetNextTurn(static_cast<SeatIndex>(-1)), SeatIndex::BottomSeatIndex);
}

TEST(SeatIndexExtension, IntegersMapToSeatsWithBottomAsFallback) {
    EXPECT_EQ(SeatIndexExtension::GetIntToSeatIndex(0), SeatIndex::BottomSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetIntToSeatIndex(1), SeatIndex::LeftSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetIntToSeatIndex(2), SeatIndex::TopSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetIntToSeatIndex(3), SeatIndex::RightSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetIntToSeatIndex(4), SeatIndex::BottomSeatIndex);
    // The value 4 would also reach Bottom by wrapping round, so -2 is the telling case: modulo
    // four it would be 2, the top seat, but the fallback is expected.
    EXPECT_EQ(SeatIndexExtension::GetIntToSeatIndex(-2), SeatIndex::BottomSeatIndex);
    EXPECT_EQ(SeatIndexExtension::GetName(SeatIndex::TopSeatIndex), "TopSeatIndex");
}

// 40000 draws: each seat expects 10000; 600 is over six standard deviations.
TEST(SeatIndexExtension, RandomSeatIsUniform) {
    Game::RandomSource::Seed(7);
    std::array<int, 4> counts{};
    for (int i = 0; i < 40000; ++i) {
        // The seat passed in must be neither favoured nor excluded: Top is expected as often as
        // the other three. The result is used directly as an index, so it has to lie in 0 to 3.
        ++counts[static_cast<std::size_t>(SeatIndexExtension::GetRandom(SeatIndex::TopSeatIndex))];
    }
    for (int count : counts) {
        EXPECT_NEAR(count, 10000, 600);
    }
}

TEST(Card, ParsesIdentifiersAndRejectsMalformedOnes) {
    const Card queen = Card::FromString("D-12");
    EXPECT_EQ(queen.Suit, CardSuit::DIAMOND);
    EXPECT_EQ(queen.Rank, 12);
    EXPECT_EQ(queen.ToString(), "D-12");
    EXPECT_EQ(Card::FromString("h-1").Suit, CardSuit::HEART);
    // An unknown suit letter is not malformed: the card is still built, with suit NONE. What
    // throws is a missing dash or a rank that is not entirely a number.
    EXPECT_EQ(Card::FromString("X-3").Suit, CardSuit::NONE);
    EXPECT_EQ(Card{}.ToString(), "NULL CARD");
    // The value keeps no text: it prints the canonical identifier of its suit and rank.
    EXPECT_EQ(Card::FromString("h-07").ToString(), "H-7");
    EXPECT_EQ(Card::FromString("h-07"), Card::FromString("H-7"));
    // "H-7x" matters because a plain std::stoi would stop at the x and accept 7; the rank has to
    // use up all the text after the dash.
    for (const char* bad : {"H7", "H-", "H-x", "H-7x", "", "-"}) {
        EXPECT_THROW(Card::FromString(bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(Card::MakeString(CardSuit::CLUB, 13), "C-13");
}

TEST(CardGenerator, DeckIsInCanonicalOrderWithClubsBeforeDiamonds) {
    const auto& list = CardGenerator::GetInstance().CardStringList;
    // Later checks index up to 51, so a wrong size must stop the test here. Each suit fills a
    // block of 13, and a card sits at block * 13 + rank - 1: D-1 is in block 3, hence 39.
    ASSERT_EQ(list.size(), 52u);
    EXPECT_EQ(list[0], "S-1");
    EXPECT_EQ(list[12], "S-13");
    EXPECT_EQ(list[13], "H-1");
    EXPECT_EQ(list[26], "C-1");
    EXPECT_EQ(list[39], "D-1");
    EXPECT_EQ(list[51], "D-13");
    std::vector<std::string> unique = list;
    // Sorting a copy brings equal identifiers next to each other, which is what adjacent_find
    // needs to detect a duplicate.
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::adjacent_find(unique.begin(), unique.end()), unique.end()) << "a card appears twice";
}

TEST(CardGenerator, ArtMapComesFromTheInstalledSourceAndMissesGiveNothing) {
    CardGenerator catalogue;
    // GetInstance must return the local catalogue while this scope lives, as the last check
    // confirms. Being declared after the catalogue, the scope is destroyed before it.
    const Game::AppInstance<CardGenerator>::Scope running(catalogue);
    CardGenerator::SetArtSource([](int type, const std::string& id) -> std::optional<CardWidgetSpriteData> {
        if (id == "C-1") {
            return std::nullopt;  // a card the art source does not know
        }
        CardWidgetSpriteData art;
        art.RankIcon = id + "/" + std::to_string(type);
        return art;
    });
    const auto& generator = CardGenerator::GetInstance();
    // A card for which the source returns nothing gets no entry at all, so 52 cards less C-1 leave
    // 51.
    EXPECT_EQ(generator.cardSpriteDataMap.size(), 51u);
    ASSERT_TRUE(generator.GetSpriteData("H-7").has_value());
    EXPECT_EQ(generator.GetSpriteData("H-7")->RankIcon, "H-7/0");
    EXPECT_FALSE(generator.GetSpriteData("C-1").has_value());
    EXPECT_FALSE(generator.GetSpriteData("Z-99").has_value());
    EXPECT_EQ(&generator, &catalogue);
}

TEST(HandOrder, SortsSpadesHeartsDiamondsClubsAceToKing) {
    auto hand = Hand({"D-2", "S-13", "H-1", "S-2"});
    SortHand(hand);
    EXPECT_EQ(Identifiers(hand), (std::vector<std::string>{"S-2", "S-13", "H-1", "D-2"}));

    // H-2 before H-10 shows that ranks compare as numbers; as text, "H-10" would come first.
    // Diamonds precede clubs here, the reverse of the deck catalogue.
    auto mixed = Hand({"C-1", "D-13", "H-10", "S-9", "C-13", "D-1", "H-2", "S-1"});
    SortHand(mixed);
    EXPECT_EQ(Identifiers(mixed),
              (std::vector<std::string>{"S-1", "S-9", "H-2", "H-10", "D-1", "D-13", "C-1", "C-13"}));
}

TEST(HandOrder, ComparatorNeverReturnsZero) {
    const Card a = Card::FromString("H-5");
    const Card b = Card::FromString("H-9");
    const Card c = Card::FromString("S-12");
    EXPECT_EQ(CardComparator(a, b), -1);
    EXPECT_EQ(CardComparator(b, a), 1);
    // The suit decides before the rank: the queen of spades precedes the five of hearts.
    EXPECT_EQ(CardComparator(c, a), -1);
    EXPECT_EQ(CardComparator(a, c), 1);
    // Because equal cards give -1 both ways, "result below zero" is not a valid std::sort
    // predicate: each of two equal cards would count as less than the other.
    EXPECT_EQ(CardComparator(a, a), -1) << "equal cards compare as -1 both ways";
    const Card* none = nullptr;
    EXPECT_EQ(CardComparator(&a, none), 1);
}

TEST(HandOrder, PointsAreTheSumOfRanks) {
    // Each card counts its rank, 13 + 1 + 10 = 24, so an ace is worth one point.
    EXPECT_EQ(GetHandPoints(Hand({"S-13", "H-1", "C-10"})), 24);
    EXPECT_EQ(GetHandPoints(std::vector<Card>{}), 0);
}

// The table keeps card widgets, not values: the same rules must work on them.
struct WidgetLike {
    // This must stay the first member: Suit and Rank are initialised from it, and members are
    // initialised in order of declaration.
    Card card;
    int drawOrder = 0;
    CardSuit Suit = card.Suit;
    int Rank = card.Rank;
    std::string ToString() const { return card.ToString(); }
};

TEST(HandOrder, WorksOnAHandOfWidgetPointers) {
    std::vector<WidgetLike> widgets;
    for (const char* id : {"D-2", "S-13", "H-1", "S-2"}) {
        widgets.push_back(WidgetLike{Card::FromString(id)});
    }
    std::vector<WidgetLike*> hand;
    // Addresses are taken once the vector is complete, since a push_back may move its elements and
    // leave earlier pointers dangling.
    for (auto& widget : widgets) {
        hand.push_back(&widget);
    }
    SortHand(hand);
    std::vector<std::string> ids;
    for (const auto* widget : hand) {
        ids.push_back(widget->ToString());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"S-2", "S-13", "H-1", "D-2"}));
    EXPECT_EQ(GetHandPoints(hand), 2 + 13 + 1 + 2);
}

TEST(HandOrder, SortIsStableAndPutsAbsentCardsFirst) {
    // Two widgets of the same card keep their order; null entries lead, in order.
    std::vector<WidgetLike> widgets;
    for (const char* id : {"C-4", "H-9", "C-4", "S-1", "H-9"}) {
        widgets.push_back(WidgetLike{Card::FromString(id)});
    }
    std::vector<WidgetLike*> hand = {&widgets[0], nullptr,     &widgets[1], &widgets[2],
                                     nullptr,     &widgets[3], &widgets[4]};
    SortHand(hand);
    // Pointers are compared, so the two C-4 widgets (0 and 2) and the two H-9 widgets (1 and 4)
    // can be told apart and a swap within a pair would show.
    const std::vector<WidgetLike*> expected = {nullptr,     nullptr,     &widgets[3], &widgets[1],
                                               &widgets[4], &widgets[0], &widgets[2]};
    EXPECT_EQ(hand, expected);
    SortHand(hand);
    EXPECT_EQ(hand, expected) << "a sorted hand stays as it is";
}

}  // namespace
}  // namespace Playing
