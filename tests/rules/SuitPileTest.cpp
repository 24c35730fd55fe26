/*
 * Checks which cards the table takes: a suit's pile opens with its seven, then grows down to 1 and
 * up to 13, one rank at a time at either end. RobotCardLogic::IsMatchWithAnyCard walks the piles
 * of a map and returns the card at the first pile that takes it, or null. It only answers the
 * question; a card joins a pile through Record, so a card must be recorded before its neighbour is
 * accepted. Clearing, the text form and the walk's log lines are covered too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardGenerator.h"
#include "rules/RobotCardLogic.h"
#include "tests/common/LogCapture.h"
#include "tests/rules/CardTestSupport.h"

namespace Playing {
namespace {

using Testing::OpenPile;

bool Accepts(const StandardTable<Card>& table, const char* id) {
    const Card card = Card::FromString(id);
    // The result points at the card passed in, not at one on the table, so it is good only while
    // that card lives; the helper therefore returns a bool.
    const Card* result = RobotCardLogic::IsMatchWithAnyCard(&table.map, card);
    if (result != nullptr) {
        EXPECT_EQ(result, &card) << "an accepted card is returned as itself";
    }
    return result != nullptr;
}

// One state of the heart pile with cards it should take or refuse. With 4 and 10 the lower run is
// 6, 5, 4 and the higher 8, 9, 10, so of the hearts only 3 and 11 fit.
struct AcceptanceCase {
    const char* name;
    int heartLowestLaid;   // 0: lower run empty; -1: hearts not open
    int heartHighestLaid;  // 0: higher run empty
    std::vector<const char*> accepted;
    std::vector<const char*> refused;
};

TEST(AcceptanceRule, TakesSevensOfEmptyPilesAndTheCardsNextToEachRunsEnd) {
    const std::vector<AcceptanceCase> cases = {
        {"empty table", -1, 0, {"H-7", "S-7", "D-7", "C-7"}, {"H-8", "H-6", "S-1", "C-13"}},
        {"hearts seven only", 0, 0, {"H-8", "H-6", "S-7"}, {"H-9", "H-5", "S-8", "S-6", "H-7"}},
        {"hearts 4 to 10", 4, 10, {"H-3", "H-11"}, {"H-2", "H-12", "H-5", "H-9", "H-4", "H-10"}},
        {"heart lower run complete", 1, 0, {"H-8"}, {"H-6"}},
        {"heart higher run complete", 0, 13, {"H-6"}, {"H-8", "H-1"}},
        {"hearts complete", 1, 13, {"C-7"}, {"H-1", "H-13", "H-7", "H-8", "H-6"}},
    };
    for (const auto& c : cases) {
        StandardTable<Card> table;
        // A lowest card of 0 still opens hearts with the seven alone, so only -1 skips this; the
        // other suits stay unopened and take just their sevens.
        if (c.heartLowestLaid >= 0) {
            OpenPile(table, CardSuit::HEART, c.heartLowestLaid, c.heartHighestLaid);
        }
        for (const char* id : c.accepted) {
            EXPECT_TRUE(Accepts(table, id)) << c.name << ": " << id;
        }
        for (const char* id : c.refused) {
            EXPECT_FALSE(Accepts(table, id)) << c.name << ": " << id;
        }
    }
}

TEST(AcceptanceRule, FullRunsAcceptEveryCardInTurnAndNothingOutOfTurn) {
    StandardTable<Card> table;
    for (const auto suit : TABLE_SUIT_ORDER) {
        // This must be a reference: what is recorded here has to show in the map that the
        // acceptance check reads.
        auto& pile = table.Pile(suit);
        pile.Record(CardType::SEVENTH_CARD, Card::FromString(Card::MakeString(suit, 7)));
        for (int rank = 6; rank >= 1; --rank) {
            const Card next = Card::FromString(Card::MakeString(suit, rank));
            ASSERT_NE(RobotCardLogic::IsMatchWithAnyCard(&table.map, next), nullptr) << next.ToString();
            // A card one rank too far is refused until its neighbour is down, for example the 5
            // while the 6 is due; at 1 there is no lower card to try.
            if (rank > 1) {
                const Card skip = Card::FromString(Card::MakeString(suit, rank - 1));
                EXPECT_EQ(RobotCardLogic::IsMatchWithAnyCard(&table.map, skip), nullptr) << skip.ToString();
            }
            pile.Record(CardType::LOWER_CARD, next);
        }
        for (int rank = 8; rank <= 13; ++rank) {
            const Card next = Card::FromString(Card::MakeString(suit, rank));
            ASSERT_NE(RobotCardLogic::IsMatchWithAnyCard(&table.map, next), nullptr) << next.ToString();
            pile.Record(CardType::HIGHER_CARD, next);
        }
        EXPECT_EQ(pile.CardCount(), 13);
        // After the seven and six cards each way, the next ranks are 0 and 14, which no card has,
        // so a full pile takes nothing more.
        EXPECT_EQ(pile.NextLowerRank(), 0);
        EXPECT_EQ(pile.NextHigherRank(), 14);
    }
    for (const auto& id : CardGenerator::GetInstance().CardStringList) {
        EXPECT_EQ(RobotCardLogic::IsMatchWithAnyCard(&table.map, Card::FromString(id)), nullptr) << id;
    }
}

TEST(AcceptanceRule, AbsentTableOrPileAcceptsNothingFromIt) {
    const Card seven = Card::FromString("H-7");
    EXPECT_EQ(
        RobotCardLogic::IsMatchWithAnyCard(static_cast<const CenterBunchCardMap<Card>*>(nullptr), seven),
        nullptr);
    CenterBunchCardMap<Card> map;
    SuitPileState<Card> spades(CardSuit::SPADE);
    // A null heart pile takes nothing, yet it does not stop the search, and spades can still take
    // their seven.
    map.Insert(CardSuit::HEART, nullptr);
    map.Insert(CardSuit::SPADE, &spades);
    EXPECT_EQ(RobotCardLogic::IsMatchWithAnyCard(&map, seven), nullptr);
    EXPECT_NE(RobotCardLogic::IsMatchWithAnyCard(&map, Card::FromString("S-7")), nullptr);
}

TEST(SuitPile, ClearDataNewRoundLeavesOnlyTheSevenAcceptable) {
    StandardTable<Card> table;
    // With spades laid from 3 to 11, S-2 and S-12 would be the next to fit, so refusing them below
    // shows that both runs are gone.
    OpenPile(table, CardSuit::SPADE, 3, 11);
    table.ClearDataNewRound();
    const auto& spades = table.Pile(CardSuit::SPADE);
    EXPECT_FALSE(spades.HasSeven());
    EXPECT_TRUE(spades.LowerCards.empty());
    EXPECT_TRUE(spades.HigherCards.empty());
    EXPECT_TRUE(Accepts(table, "S-7"));
    EXPECT_FALSE(Accepts(table, "S-2"));
    EXPECT_FALSE(Accepts(table, "S-12"));
}

TEST(SuitPile, RecordRefusesAnUnknownTypeAndLeavesThePileAsItWas) {
    SuitPileState<Card> pile(CardSuit::CLUB);
    EXPECT_FALSE(pile.Record(static_cast<CardType>(9), Card::FromString("C-7")));
    EXPECT_EQ(pile.CardCount(), 0);
}

TEST(SuitPile, ToStringShowsSevenAndBothRunsOnThreeBracketedLines) {
    const std::string stars = "*********************************************\n";
    const std::string emptyList = stars + "[ Size[0] => elements [  ]" + stars;
    SuitPileState<Card> pile(CardSuit::CLUB);
    EXPECT_EQ(pile.ToString(), "[]\n[" + emptyList + "]\n[" + emptyList + "]");
    pile.Record(CardType::SEVENTH_CARD, Card::FromString("C-7"));
    EXPECT_EQ(pile.ToString(), "[C-7]\n[" + emptyList + "]\n[" + emptyList + "]");
    pile.Record(CardType::HIGHER_CARD, Card::FromString("C-8"));
    pile.Record(CardType::HIGHER_CARD, Card::FromString("C-9"));
    EXPECT_EQ(pile.ToString(),
              "[C-7]\n[" + emptyList + "]\n[" + stars + "[ Size[2] => elements [ C-8,C-9, ]" + stars + "]");
}

TEST(AcceptanceRule, LogsTheCardThenEachVisitedPileInMapOrder) {
    // The count of four below covers everything logged from here on, so building the table and
    // opening diamonds must log nothing.
    Game::Testing::LogCapture capture;
    StandardTable<Card> table;
    OpenPile(table, CardSuit::DIAMOND);
    const Card card = Card::FromString("H-7");
    ASSERT_NE(RobotCardLogic::IsMatchWithAnyCard(&table.map, card), nullptr);
    // CLUB, DIAMOND and HEART are visited; the heart pile accepts, so SPADE is not.
    ASSERT_EQ(capture.lines.size(), 4u);
    EXPECT_EQ(capture.lines[0].second, "[Static]\nIsMatchWithAnyCard\nselectedCard[H-7]");
    EXPECT_EQ(capture.lines[1].second, "[Static]\n" + table.Pile(CardSuit::CLUB).ToString());
    EXPECT_EQ(capture.lines[2].second, "[Static]\n" + table.Pile(CardSuit::DIAMOND).ToString());
    EXPECT_EQ(capture.lines[3].second, "[Static]\n" + table.Pile(CardSuit::HEART).ToString());
    // The lines above are compared with ToString itself, so this checks separately that the
    // diamond seven appears in the text.
    EXPECT_NE(capture.lines[2].second.find("[D-7]"), std::string::npos);
}

}  // namespace
}  // namespace Playing
