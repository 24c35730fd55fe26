#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Playing {

// The suit's value is also its sort key: spades first, clubs last.
enum class CardSuit : std::int32_t { SPADE = 0, HEART = 1, DIAMOND = 2, CLUB = 3, JOKER = 4, NONE = 5 };

// Where a card goes in its suit pile.
enum class CardType : std::int32_t { SEVENTH_CARD = 0, LOWER_CARD = 1, HIGHER_CARD = 2 };

class CardsExtension {
public:
    // "S", "H", "D", "C", "J"; "--" for any other value.
    static std::string GetStringValue(CardSuit suit);
    // Upper-cased first; an unknown letter gives NONE.
    static CardSuit GetSuitValue(std::string_view letter);
    // Rank 7 opens a pile, ranks below it go down, the rest go up.
    static constexpr CardType GetCardType(int rank) {
        if (rank == 7) {
            return CardType::SEVENTH_CARD;
        }
        return rank < 8 ? CardType::LOWER_CARD : CardType::HIGHER_CARD;
    }
    static std::string GetCardTypeName(CardType type);
};

}  // namespace Playing
