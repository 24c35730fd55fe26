#pragma once

#include <algorithm>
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

// Sorts a hand in hand order. The sort uses a strict ordering that agrees with
// CardComparator on distinct cards (a comparator that is never 0 is not a valid
// ordering for std::sort); absent cards go first, as the comparator has them.
template <CardElement E>
void SortHand(std::vector<E>& hand) {
    std::stable_sort(hand.begin(), hand.end(), [](const E& a, const E& b) {
        if (!IsPresent(a) || !IsPresent(b)) {
            return !IsPresent(a) && IsPresent(b);
        }
        const auto& ca = CardOf(a);
        const auto& cb = CardOf(b);
        if (ca.Suit != cb.Suit) {
            return ca.Suit < cb.Suit;
        }
        return ca.Rank < cb.Rank;
    });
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
