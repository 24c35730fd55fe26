#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "rules/Card.h"

namespace Playing {

// The hand order: spades, hearts, diamonds, clubs, each ace to king.
// CardComparator is the card's natural comparison: it never returns 0
// (equal cards compare as -1 both ways) and an absent other card sorts first.
template <CardElement E>
int CardComparator(const E& thisCard, const E& otherCard) {
    if (!IsPresent(otherCard)) {
        return 1;
    }
    if (!IsPresent(thisCard)) {
        return -1;
    }
    const auto& a = CardOf(thisCard);
    const auto& b = CardOf(otherCard);
    if (a.Suit > b.Suit) {
        return 1;
    }
    if (a.Suit < b.Suit) {
        return -1;
    }
    return a.Rank > b.Rank ? 1 : -1;
}

// A card's place in hand order as one integer: the suit above any rank an int
// holds, so one comparison orders two cards (no branch on equal suits, which a
// sorted hand takes at nearly every step).
template <CardLike C>
constexpr std::int64_t HandKey(const C& card) {
    return (static_cast<std::int64_t>(card.Suit) << 32) + static_cast<std::int64_t>(card.Rank);
}

// Hand order as a strict ordering that agrees with CardComparator on distinct
// cards (a comparator that is never 0 is not a valid ordering for std::sort);
// absent cards go first, as the comparator has them.
template <CardElement E>
bool ComesBeforeInHand(const E& a, const E& b) {
    if (!IsPresent(a) || !IsPresent(b)) {
        return !IsPresent(a) && IsPresent(b);
    }
    return HandKey(CardOf(a)) < HandKey(CardOf(b));
}

// Sorts a hand in hand order, stably and without allocating. A hand is sorted
// once after its deal and then only loses cards, so the usual call finds it in
// order and only looks; a stable insertion sort does the first call's work.
template <CardElement E>
void SortHand(std::vector<E>& hand) {
    for (std::size_t i = 1; i < hand.size(); ++i) {
        if (!ComesBeforeInHand(hand[i], hand[i - 1])) {
            continue;
        }
        E moving = std::move(hand[i]);
        std::size_t j = i;
        for (; j > 0 && ComesBeforeInHand(moving, hand[j - 1]); --j) {
            hand[j] = std::move(hand[j - 1]);
        }
        hand[j] = std::move(moving);
    }
}

// A hand is worth the sum of its ranks; an empty hand is worth 0.
template <CardElement E>
int GetHandPoints(const std::vector<E>& hand) {
    int points = 0;
    for (const auto& card : hand) {
        if (IsPresent(card)) {
            points += CardOf(card).Rank;
        }
    }
    return points;
}

}  // namespace Playing
