/*
 * Converts between a card and its text, splitting at the first dash; the rank's range is not
 * checked, so "H-99" parses to rank 99.
 */
#include "rules/Card.h"

#include <charconv>
#include <stdexcept>

namespace Playing {

Card Card::FromString(std::string_view identifier) {
    const auto dash = identifier.find('-');
    if (dash == std::string_view::npos) {
        throw std::invalid_argument("card identifier without '-': " + std::string(identifier));
    }
    const auto rankText = identifier.substr(dash + 1);
    int rank = 0;
    const auto* end = rankText.data() + rankText.size();
    const auto [ptr, ec] = std::from_chars(rankText.data(), end, rank);
    // from_chars stops at the first non-digit without an error, so "H-7x" is caught only by ptr
    // falling short of end; a number too large for int is caught by ec.
    if (rankText.empty() || ec != std::errc() || ptr != end) {
        throw std::invalid_argument("card identifier with a rank that is not a number: " +
                                    std::string(identifier));
    }
    Card card;
    card.Suit = CardsExtension::GetSuitValue(identifier.substr(0, dash));
    card.Rank = rank;
    return card;
}

std::string Card::MakeString(CardSuit suit, int rank) {
    return CardsExtension::GetStringValue(suit) + "-" + std::to_string(rank);
}

}  // namespace Playing
