#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "rules/CardSuit.h"

namespace Playing {

// The rule-relevant value of a card: its suit and rank, copied as plainly as an
// integer pair. The identifier text is made only when asked (logs, records).
struct Card {
    CardSuit Suit = CardSuit::NONE;
    int Rank = 0;

    // Parses an identifier such as "H-7". A missing "-" or a rank that is not a
    // decimal integer is a caller's error and throws std::invalid_argument.
    static Card FromString(std::string_view identifier);
    // "S-1" ... "D-13".
    static std::string MakeString(CardSuit suit, int rank);

    // A default card (no suit, rank 0) is the absent card.
    bool IsNull() const { return Suit == CardSuit::NONE && Rank == 0; }
    // The identifier in its canonical form ("h-07" parses to the card "H-7"),
    // or "NULL CARD" for the absent card.
    std::string ToString() const { return IsNull() ? "NULL CARD" : MakeString(Suit, Rank); }

    friend bool operator==(const Card& a, const Card& b) { return a.Suit == b.Suit && a.Rank == b.Rank; }
};
static_assert(std::is_trivially_copyable_v<Card> && sizeof(Card) <= 8);

// Anything that carries a card's identity the way Card does: plain values in the
// rules and their tests, card widgets at the table.
template <class T>
concept CardLike = requires(const T& c) {
    { c.Suit } -> std::convertible_to<CardSuit>;
    { c.Rank } -> std::convertible_to<int>;
    { c.ToString() } -> std::convertible_to<std::string>;
};

// The elements a hand or a run may hold: card-like values, or pointers to them
// (raw or owning), where a null pointer is an absent card.
template <class E>
concept CardElement = CardLike<E> ||(requires(const E& e) {
    {*e};
    { e == nullptr } -> std::convertible_to<bool>;
} && CardLike<std::remove_cvref_t<decltype(*std::declval<const E&>())>>);

template <CardElement E>
constexpr bool IsPresent(const E& element) {
    if constexpr (CardLike<E>) {
        return true;
    } else {
        return !(element == nullptr);
    }
}

// The card an element stands for; only call it for a present element.
template <CardElement E>
constexpr const auto& CardOf(const E& element) {
    if constexpr (CardLike<E>) {
        return element;
    } else {
        return *element;
    }
}

template <CardElement E>
std::string CardText(const E& element) {
    return IsPresent(element) ? CardOf(element).ToString() : std::string("NULL CARD");
}

}  // namespace Playing
