/*
 * Converts suits to and from short text and names card types; every suit's text, "--" for NONE
 * included, reads back as the same suit.
 */
#include "rules/CardSuit.h"

#include <cctype>

namespace Playing {

std::string CardsExtension::GetStringValue(CardSuit suit) {
    switch (suit) {
        case CardSuit::SPADE:
            return "S";
        case CardSuit::HEART:
            return "H";
        case CardSuit::DIAMOND:
            return "D";
        case CardSuit::CLUB:
            return "C";
        case CardSuit::JOKER:
            return "J";
        default:
            return "--";
    }
}

// The whole text must be one letter: "h" gives HEART, while "Hearts", " h" and empty text give
// NONE.
CardSuit CardsExtension::GetSuitValue(std::string_view letter) {
    std::string upper(letter);
    for (auto& c : upper) {
        // std::toupper is undefined for a negative char, so the cast to unsigned char comes first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (upper == "S")
        return CardSuit::SPADE;
    if (upper == "H")
        return CardSuit::HEART;
    if (upper == "D")
        return CardSuit::DIAMOND;
    if (upper == "C")
        return CardSuit::CLUB;
    if (upper == "J")
        return CardSuit::JOKER;
    return CardSuit::NONE;
}

std::string CardsExtension::GetCardTypeName(CardType type) {
    switch (type) {
        case CardType::SEVENTH_CARD:
            return "SEVENTH_CARD";
        case CardType::LOWER_CARD:
            return "LOWER_CARD";
        case CardType::HIGHER_CARD:
            return "HIGHER_CARD";
    }
    // Reached only by a value outside the enumeration, which comes back as its number: 7 gives
    // "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace Playing
