/*
 * Checks which card the robot lays and which cards are offered as hints, first on small tables
 * with known answers, then statistically, then through many random rounds. A choice is a position
 * in the hand, or -1 for a pass, and GetBestCardToThrow sorts the hand in place, so a position is
 * valid for the hand as it stands after the call. Tests that depend on chance seed the shared
 * random source first, which makes their draws repeatable. The last test repeats the choice with
 * pointers in place of card values.
 */
#include <array>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardGenerator.h"
#include "rules/RobotCardLogic.h"
#include "tests/rules/CardTestSupport.h"

namespace Playing {
namespace {

using Testing::Hand;
using Testing::Identifiers;
using Testing::OpenPile;

// The hand is taken by reference on purpose: callers compute the position in the same expression,
// and that call reorders the hand. A copy made as a parameter could be taken before the sort, and
// the position would then name the wrong card.
std::string Chosen(const std::vector<Card>& hand, int position) {
    return position < 0 ? "pass" : hand[static_cast<std::size_t>(position)].ToString();
}

TEST(RobotCardLogic, EmptyTableSortsTheHandAndOpensWithTheLowestSuitsSeven) {
    StandardTable<Card> table;
    auto hand = Hand({"C-7", "S-7", "H-2"});
    // The position belongs to the sorted hand: S-7 was dealt at 1 and stands at 0 after the call.
    EXPECT_EQ(RobotCardLogic::GetBestCardToThrow(&table.map, hand), 0);
    EXPECT_EQ(Identifiers(hand), (std::vector<std::string>{"S-7", "H-2", "C-7"}));
}

TEST(RobotCardLogic, ChoicesOnSmallTables) {
    struct Case {
        const char* name;
        std::vector<const char*> hand;
        const char* expected;
    };
    // With just H-7 laid, H-6 and H-8 can grow a run and the sevens of the other suits can open a
    // pile; nothing else fits.
    const std::vector<Case> cases = {
        {"no run can grow: open a suit", {"S-7", "D-9"}, "S-7"},
        {"nothing fits: pass", {"D-9", "C-2"}, "pass"},
        {"a run beats a seven", {"C-7", "H-8", "S-7"}, "H-8"},
        {"not the seven of an open suit", {"D-13", "S-2"}, "pass"},
    };
    Game::RandomSource::Seed(3);
    for (const auto& c : cases) {
        for (int repeat = 0; repeat < 20; ++repeat) {  // whatever the coin and the shuffle say
            StandardTable<Card> table;
            OpenPile(table, CardSuit::HEART);
            // Rebuilt for each repeat because the choice sorts it; the seed is set once, so the
            // repeats go on through the random sequence instead of replaying one draw.
            std::vector<Card> hand;
            for (const char* id : c.hand) {
                hand.push_back(Card::FromString(id));
            }
            const int position = RobotCardLogic::GetBestCardToThrow(&table.map, hand);
            EXPECT_EQ(Chosen(hand, position), c.expected) << c.name;
        }
    }
}

TEST(RobotCardLogic, CompletedLowerRunLeavesOnlyTheHigherCard) {
    Game::RandomSource::Seed(4);
    StandardTable<Card> table;
    // Lays H-6 down to H-1 and nothing above the seven. Even when the coin says lower first, the
    // robot has to fall back to H-8, since D-3 does not fit either.
    OpenPile(table, CardSuit::HEART, 1, 0);
    for (int repeat = 0; repeat < 50; ++repeat) {
        auto hand = Hand({"H-8", "D-3"});
        EXPECT_EQ(Chosen(hand, RobotCardLogic::GetBestCardToThrow(&table.map, hand)), "H-8");
    }
}

// 20000 decisions between "H-8" (higher first) and "H-6" (lower first): each
// expects 10000; a bound of 500 is seven standard deviations.
TEST(RobotCardLogic, TheCoinPicksHigherOrLowerFirstWithEqualChance) {
    Game::RandomSource::Seed(5);
    StandardTable<Card> table;
    OpenPile(table, CardSuit::HEART);
    std::map<std::string, int> counts;
    for (int i = 0; i < 20000; ++i) {
        auto hand = Hand({"H-8", "H-6"});
        ++counts[Chosen(hand, RobotCardLogic::GetBestCardToThrow(&table.map, hand))];
    }
    // This has to come before the lookups below, because operator[] would add a missing card with
    // count 0. It also fails if a "pass" was ever counted.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts["H-8"], 10000, 500);
    EXPECT_NEAR(counts["H-6"], 10000, 500);
}

// Four open piles and a hand holding each pile's next higher card: the shuffle
// must make every pile equally likely (5000 each of 20000; bound 400 is over
// six standard deviations). A search in map order would always pick clubs.
TEST(RobotCardLogic, EveryPileWithACandidateIsEquallyLikely) {
    Game::RandomSource::Seed(6);
    StandardTable<Card> table;
    for (const auto suit : TABLE_SUIT_ORDER) {
        OpenPile(table, suit, 1, 0);  // lower runs complete: only higher cards fit
    }
    std::map<std::string, int> counts;
    for (int i = 0; i < 20000; ++i) {
        auto hand = Hand({"C-8", "D-8", "H-8", "S-8"});
        ++counts[Chosen(hand, RobotCardLogic::GetBestCardToThrow(&table.map, hand))];
    }
    // The loop below visits just the cards that were chosen, so a pile that was never picked would
    // go unnoticed without this check.
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [card, count] : counts) {
        EXPECT_NEAR(count, 5000, 400) << card;
    }
}

TEST(RobotCardLogic, SearchHelpers) {
    const auto hand = Hand({"S-7", "H-3", "H-7", "D-7"});
    // The search goes by list order and accepts a seven of any suit, so S-7 at 0 is found first,
    // while the heart search goes on to 2.
    EXPECT_EQ(RobotCardLogic::Get7thCardFromList(hand), 0);
    EXPECT_EQ(RobotCardLogic::Get7thHeartCardFromList(hand), 2);
    EXPECT_EQ(RobotCardLogic::Get7thHeartCardFromList(Hand({"S-7", "C-7", "D-7"})), -1);
    EXPECT_EQ(RobotCardLogic::Get7thCardFromList(Hand({"S-1", "H-13"})), -1);
    EXPECT_EQ(RobotCardLogic::GetPosInCardsArray(CardSuit::HEART, 3, hand), 1);
    // Suit and rank must match on the same card: D-7 has the suit and H-3 the rank, yet neither is
    // a hit.
    EXPECT_EQ(RobotCardLogic::GetPosInCardsArray(CardSuit::DIAMOND, 3, hand), -1);
    EXPECT_EQ(RobotCardLogic::GetPosInCardsArray(CardSuit::HEART, 3, std::vector<Card>{}), -1);
}

TEST(RobotCardLogic, AbsentTableAndEmptyHand) {
    const CenterBunchCardMap<Card>* none = nullptr;
    const auto hand = Hand({"H-7", "S-8"});
    // An absent table behaves like one with nothing laid: neither card finds a run to join, and
    // the answer is -1.
    EXPECT_EQ(RobotCardLogic::GetHighLowCardFromList(none, hand), -1);
    EXPECT_EQ(RobotCardLogic::GetHigherCardFromList(none, hand), -1);
    EXPECT_EQ(RobotCardLogic::GetLowerCardFromList(none, hand), -1);
    EXPECT_TRUE(RobotCardLogic::IsAllCenterCardsNULL(none));
    EXPECT_TRUE(RobotCardLogic::GetHintCards(std::vector<Card>{}, none).empty());
    StandardTable<Card> table;
    EXPECT_TRUE(RobotCardLogic::GetHintCards(std::vector<Card>{}, &table.map).empty());
}

TEST(RobotCardLogic, IsAllCenterCardsNULLUntilSomeSevenIsLaid) {
    StandardTable<Card> table;
    EXPECT_TRUE(RobotCardLogic::IsAllCenterCardsNULL(&table.map));
    // Clubs are used to show that a seven of any suit ends the empty state, not just the seven of
    // hearts.
    OpenPile(table, CardSuit::CLUB);
    EXPECT_FALSE(RobotCardLogic::IsAllCenterCardsNULL(&table.map));
    table.ClearDataNewRound();
    EXPECT_TRUE(RobotCardLogic::IsAllCenterCardsNULL(&table.map));
}

TEST(HintCards, FollowTheAcceptanceRuleOnceTheRoundIsOpen) {
    StandardTable<Card> table;
    EXPECT_EQ(RobotCardLogic::GetHintCards(Hand({"S-7", "H-8", "C-7", "H-7"}), &table.map),
              (std::vector<int>{3}))
        << "before the opening only the seven of hearts, the one card that may open";
    // Hints are stricter than the robot's own choice here: on an empty table GetBestCardToThrow
    // opens with S-7, as tested above, while the hints accept no seven but that of hearts.
    EXPECT_TRUE(RobotCardLogic::GetHintCards(Hand({"S-7", "C-7", "D-7"}), &table.map).empty());
    OpenPile(table, CardSuit::HEART);
    EXPECT_EQ(RobotCardLogic::GetHintCards(Hand({"S-2", "H-6", "H-8", "D-7"}), &table.map),
              (std::vector<int>{1, 2, 3}));
}

// The robot must never pass while holding a playable card once a seven is on
// the table, and must pass exactly when nothing fits: the pass button relies on
// it. Checked on many random mid-round tables built by legal play.
TEST(RobotCardLogic, PassesExactlyWhenNoCardIsAccepted) {
    Game::RandomSource::Seed(2024);
    int passes = 0;
    int plays = 0;
    for (int deal = 0; deal < 400; ++deal) {
        std::vector<Card> deck;
        for (const auto& id : CardGenerator::GetInstance().CardStringList) {
            deck.push_back(Card::FromString(id));
        }
        Game::ListExtensions::Shuffle(deck);
        std::array<std::vector<Card>, 4> hands;
        for (std::size_t i = 0; i < deck.size(); ++i) {
            // Dealing in turn gives each hand 13 of the 52 cards.
            hands[i % 4].push_back(deck[i]);
        }
        StandardTable<Card> table;
        // The round must start open, because on an empty table the choice and the hints can
        // disagree. H-7 is then removed from whichever hand held it, or it would be in play twice.
        OpenPile(table, CardSuit::HEART);
        for (auto& hand : hands) {
            std::erase(hand, Card::FromString("H-7"));
        }
        for (int turn = 0; turn < 200; ++turn) {
            auto& hand = hands[static_cast<std::size_t>(turn % 4)];
            const bool anyAccepted = !RobotCardLogic::GetHintCards(hand, &table.map).empty();
            // Sorts the hand, so the position holds just until the hand next changes; the lookup
            // and the erase below both use it before that.
            const int position = RobotCardLogic::GetBestCardToThrow(&table.map, hand);
            ASSERT_EQ(position == -1, !anyAccepted) << "deal " << deal << " turn " << turn;
            if (position == -1) {
                ++passes;
                continue;
            }
            ++plays;
            const Card card = hand[static_cast<std::size_t>(position)];
            ASSERT_NE(RobotCardLogic::IsMatchWithAnyCard(&table.map, card), nullptr) << card.ToString();
            // Recording the card grows the run, so the next seat is judged against the new table.
            // The run is found from the rank alone.
            table.Pile(card.Suit).Record(CardsExtension::GetCardType(card.Rank), card);
            hand.erase(hand.begin() + position);
            if (hand.empty()) {
                break;
            }
        }
    }
    EXPECT_GT(passes, 0);
    // Guards against rounds that stall early. One hand starts with 12 cards and the others with
    // 13, so a round played until a hand is empty has at least 12 plays, or 4800 over 400 deals.
    EXPECT_GT(plays, 4000);
}

// The same choice on card widgets held by pointer, as the table does.
struct CardWidgetStandIn {
    // The members are filled by position below, as text, suit and rank, so their order matters;
    // faceUp keeps its default.
    std::string cardString;
    CardSuit Suit = CardSuit::NONE;
    int Rank = 0;
    bool faceUp = false;
    std::string ToString() const { return cardString; }
};

TEST(RobotCardLogic, WorksOnWidgetPointersJustAsOnValues) {
    std::vector<CardWidgetStandIn> widgets;
    for (const char* id : {"C-7", "H-6", "S-7", "D-10"}) {
        const Card card = Card::FromString(id);
        widgets.push_back({card.ToString(), card.Suit, card.Rank});
    }
    StandardTable<CardWidgetStandIn*> table;
    // The pile is handed the address of this local, so it has to stay alive for as long as the
    // table is read.
    CardWidgetStandIn heartSeven{"H-7", CardSuit::HEART, 7};
    table.Pile(CardSuit::HEART).Record(CardType::SEVENTH_CARD, &heartSeven);
    std::vector<CardWidgetStandIn*> hand;
    for (auto& widget : widgets) {
        hand.push_back(&widget);
    }
    const int position = RobotCardLogic::GetBestCardToThrow(&table.map, hand);
    // Stops the test on a pass, since -1 cast to an unsigned index would read far outside the
    // hand.
    ASSERT_GE(position, 0);
    // The coin cannot change this result: no H-8 is held, so H-6 is the one card that grows a run,
    // and a run goes before the sevens.
    EXPECT_EQ(hand[static_cast<std::size_t>(position)]->cardString, "H-6");
    EXPECT_EQ(hand[0]->cardString, "S-7") << "the hand was sorted in place";
    // The sorted hand is S-7, H-6, D-10, C-7, so the playable positions are 0, 1 and 3; D-10 at 2
    // has no pile to join.
    EXPECT_EQ(RobotCardLogic::GetHintCards(hand, &table.map), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(table.Pile(CardSuit::HEART).ToString().substr(0, 6), "[H-7]\n");
}

}  // namespace
}  // namespace Playing
