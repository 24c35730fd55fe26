/*
 * Helpers that let the rule tests write hands as short identifiers and set up a table in
 * mid-round.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/CenterBunchCardMap.h"

namespace Playing::Testing {

// Keeps the order given, so tests can pass unsorted hands; a malformed identifier throws from
// Card::FromString.
inline std::vector<Card> Hand(std::initializer_list<const char*> identifiers) {
    std::vector<Card> hand;
    for (const char* id : identifiers) {
        hand.push_back(Card::FromString(id));
    }
    return hand;
}

inline std::vector<std::string> Identifiers(const std::vector<Card>& cards) {
    std::vector<std::string> ids;
    for (const auto& card : cards) {
        ids.push_back(card.ToString());
    }
    return ids;
}

// Lays a pile's seven and then its runs out to the given ends (0 = run empty).
template <class E = Card>
void OpenPile(StandardTable<E>& table, CardSuit suit, int lowestLaid = 0, int highestLaid = 0) {
    auto& pile = table.Pile(suit);
    pile.Record(CardType::SEVENTH_CARD, Card::FromString(Card::MakeString(suit, 7)));
    // Runs grow outwards from the seven: lowestLaid 5 records 6, then 5. Without the zero test, an
    // empty run would be filled right down to rank 0.
    for (int rank = 6; lowestLaid != 0 && rank >= lowestLaid; --rank) {
        pile.Record(CardType::LOWER_CARD, Card::FromString(Card::MakeString(suit, rank)));
    }
    for (int rank = 8; highestLaid != 0 && rank <= highestLaid; ++rank) {
        pile.Record(CardType::HIGHER_CARD, Card::FromString(Card::MakeString(suit, rank)));
    }
}

}  // namespace Playing::Testing
