#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "rules/Card.h"

namespace Playing {

// A set of cards of the deck as 64 bits, bit suit * 16 + rank: ascending bits
// are the hand order (spades, hearts, diamonds, clubs; ace to king). For the
// searches a robot runs thousands of times in one decision.
class CardSet {
public:
    constexpr CardSet() = default;
    static constexpr CardSet FromBits(std::uint64_t bits) { return CardSet(bits); }

    static constexpr int Bit(CardSuit suit, int rank) { return static_cast<int>(suit) * 16 + rank; }
    static constexpr CardSet Of(CardSuit suit, int rank) {
        return CardSet(std::uint64_t{1} << Bit(suit, rank));
    }
    static constexpr CardSet Of(const Card& card) { return Of(card.Suit, card.Rank); }
    static CardSet Of(const std::vector<Card>& cards) {
        CardSet set;
        for (const Card& card : cards) {
            set |= Of(card);
        }
        return set;
    }
    // Ranks `from` to `to` of one suit.
    static constexpr CardSet Ranks(CardSuit suit, int from, int to) {
        CardSet set;
        for (int rank = from; rank <= to; ++rank) {
            set |= Of(suit, rank);
        }
        return set;
    }
    // The 52 cards.
    static constexpr CardSet Deck() {
        return Ranks(CardSuit::SPADE, 1, 13) | Ranks(CardSuit::HEART, 1, 13) |
               Ranks(CardSuit::DIAMOND, 1, 13) | Ranks(CardSuit::CLUB, 1, 13);
    }
    static constexpr Card CardAt(int bit) { return Card{static_cast<CardSuit>(bit / 16), bit % 16}; }

    constexpr std::uint64_t Bits() const { return mBits; }
    constexpr bool Empty() const { return mBits == 0; }
    constexpr int Count() const { return std::popcount(mBits); }
    constexpr bool Contains(const Card& card) const { return !(*this & Of(card)).Empty(); }
    // The first card in hand order; only for a set that is not empty.
    constexpr Card First() const { return CardAt(std::countr_zero(mBits)); }
    // The n-th card in hand order (from 0); only for n < Count().
    constexpr Card Nth(int n) const {
        std::uint64_t bits = mBits;
        for (; n > 0; --n) {
            bits &= bits - 1;
        }
        return CardAt(std::countr_zero(bits));
    }
    // The sum of the ranks: what these cards cost their holder at a round's end.
    constexpr int Points() const {
        int points = 0;
        for (std::uint64_t bits = mBits; bits != 0; bits &= bits - 1) {
            points += std::countr_zero(bits) % 16;
        }
        return points;
    }
    std::vector<Card> Cards() const {
        std::vector<Card> cards;
        for (std::uint64_t bits = mBits; bits != 0; bits &= bits - 1) {
            cards.push_back(CardAt(std::countr_zero(bits)));
        }
        return cards;
    }

    constexpr CardSet& operator|=(CardSet other) {
        mBits |= other.mBits;
        return *this;
    }
    constexpr CardSet& operator&=(CardSet other) {
        mBits &= other.mBits;
        return *this;
    }
    constexpr CardSet& operator-=(CardSet other) {
        mBits &= ~other.mBits;
        return *this;
    }
    friend constexpr CardSet operator|(CardSet a, CardSet b) { return a |= b; }
    friend constexpr CardSet operator&(CardSet a, CardSet b) { return a &= b; }
    friend constexpr CardSet operator-(CardSet a, CardSet b) { return a -= b; }
    friend constexpr bool operator==(CardSet a, CardSet b) = default;

private:
    constexpr explicit CardSet(std::uint64_t bits) : mBits(bits) {}
    std::uint64_t mBits = 0;
};

}  // namespace Playing
