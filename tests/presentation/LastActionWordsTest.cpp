// A seat's last action in the words the table's strip uses.
#include <gtest/gtest.h>

#include "presentation/LastActionStrip.h"

namespace {

using Playing::Card;
using Playing::CardSuit;
using Playing::LastActionStrip;
using Playing::SeatIndex;

TEST(LastActionWordsTest, ASeatLaidItsCardByRankAndSuitOrPassed) {
    const struct {
        SeatIndex seat;
        // Empty when the seat passed; the words then name no card.
        std::optional<Card> card;
        const char* words;
    } cases[] = {
        {SeatIndex::LeftSeatIndex, Card{CardSuit::SPADE, 9}, "Left laid 9\u2660"},
        {SeatIndex::TopSeatIndex, std::nullopt, "Top passed"},
        {SeatIndex::BottomSeatIndex, Card{CardSuit::HEART, 10}, "You laid 10\u2665"},
        {SeatIndex::RightSeatIndex, Card{CardSuit::DIAMOND, 1}, "Right laid A\u2666"},
        {SeatIndex::LeftSeatIndex, Card{CardSuit::CLUB, 11}, "Left laid J\u2663"},
        {SeatIndex::TopSeatIndex, Card{CardSuit::HEART, 12}, "Top laid Q\u2665"},
        {SeatIndex::RightSeatIndex, Card{CardSuit::CLUB, 13}, "Right laid K\u2663"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LastActionStrip::Describe(c.seat, c.card), c.words);
    }
}

}  // namespace
