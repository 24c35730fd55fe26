// Any bytes as a card identifier: an identifier of the deck parses and prints
// back to itself; anything else is refused with std::invalid_argument or parses
// to a card whose canonical text parses back to the same card. Nothing else may happen.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "rules/Card.h"

namespace {

using Playing::Card;
using Playing::CardSuit;

const std::set<std::string>& Deck() {
    static const std::set<std::string> deck = [] {
        std::set<std::string> identifiers;
        for (CardSuit suit : {CardSuit::SPADE, CardSuit::HEART, CardSuit::DIAMOND, CardSuit::CLUB}) {
            for (int rank = 1; rank <= 13; ++rank) {
                identifiers.insert(Card::MakeString(suit, rank));
            }
        }
        return identifiers;
    }();
    return deck;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool ofTheDeck = Deck().contains(text);
    try {
        const Card card = Card::FromString(text);
        if (ofTheDeck && card.ToString() != text) {
            std::abort();  // a card of the deck prints back to itself
        }
        if (card.Suit != CardSuit::NONE && Card::FromString(card.ToString()) != card) {
            std::abort();  // the canonical text names the same card
        }
    } catch (const std::invalid_argument&) {
        if (ofTheDeck) {
            std::abort();  // a card of the deck is never refused
        }
    }
    return 0;
}
