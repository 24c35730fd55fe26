#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "rules/SuitPileState.h"

namespace Playing {

// A table holds at most one pile per suit value (the four suits, the joker and none).
inline constexpr std::size_t MAX_PILES = 6;

// The table: suit -> pile, visited in insertion order (CLUB, DIAMOND, HEART,
// SPADE for a standard table). The map borrows the piles; whoever builds the
// table owns them. A null entry is an absent pile and is skipped by the rules.
// The entries live in place, so the rules walk the table without touching the heap.
template <CardElement E>
class CenterBunchCardMap {
public:
    using Pile = SuitPileState<E>;
    using mapped_type = Pile*;
    using value_type = std::pair<CardSuit, Pile*>;

    void Insert(CardSuit suit, Pile* pile) {
        for (std::size_t i = 0; i < mCount; ++i) {
            if (mEntries[i].first == suit) {
                mEntries[i].second = pile;
                return;
            }
        }
        if (mCount < MAX_PILES) {  // always: the suits are unique and there are MAX_PILES of them
            mEntries[mCount++] = {suit, pile};
        }
    }

    Pile* Find(CardSuit suit) const {
        for (const auto& entry : *this) {
            if (entry.first == suit) {
                return entry.second;
            }
        }
        return nullptr;
    }

    const value_type* begin() const { return mEntries.data(); }
    const value_type* end() const { return mEntries.data() + mCount; }
    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }

private:
    std::array<value_type, MAX_PILES> mEntries{};
    std::size_t mCount = 0;
};

// The order in which a table inserts its four piles.
inline constexpr std::array<CardSuit, 4> TABLE_SUIT_ORDER = {CardSuit::CLUB, CardSuit::DIAMOND,
                                                             CardSuit::HEART, CardSuit::SPADE};

// Four piles and the map over them, for code that needs a table of rules alone
// (tests, simulations). Not copyable: the map points into the piles.
template <CardElement E>
struct StandardTable {
    std::array<SuitPileState<E>, 4> piles{
        SuitPileState<E>(TABLE_SUIT_ORDER[0]), SuitPileState<E>(TABLE_SUIT_ORDER[1]),
        SuitPileState<E>(TABLE_SUIT_ORDER[2]), SuitPileState<E>(TABLE_SUIT_ORDER[3])};
    CenterBunchCardMap<E> map;

    StandardTable() {
        for (auto& pile : piles) {
            map.Insert(pile.TypeOfCard, &pile);
        }
    }
    StandardTable(const StandardTable&) = delete;
    StandardTable& operator=(const StandardTable&) = delete;

    // Every suit has its pile here, so look in the array rather than through the
    // map (whose Find may answer null for tables that lack a pile).
    SuitPileState<E>& Pile(CardSuit suit) {
        for (auto& pile : piles) {
            if (pile.TypeOfCard == suit) {
                return pile;
            }
        }
        return piles[0];  // unreachable: the four suits are all present
    }
    const SuitPileState<E>& Pile(CardSuit suit) const {
        for (const auto& pile : piles) {
            if (pile.TypeOfCard == suit) {
                return pile;
            }
        }
        return piles[0];
    }
    void ClearDataNewRound() {
        for (auto& pile : piles) {
            pile.ClearDataNewRound();
        }
    }
};

}  // namespace Playing
