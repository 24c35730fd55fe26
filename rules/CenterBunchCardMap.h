#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "rules/SuitPileState.h"

namespace Playing {

// The table: suit -> pile, visited in insertion order (CLUB, DIAMOND, HEART,
// SPADE for a standard table). The map borrows the piles; whoever builds the
// table owns them. A null entry is an absent pile and is skipped by the rules.
template <CardElement E>
class CenterBunchCardMap {
public:
    using Pile = SuitPileState<E>;
    using mapped_type = Pile*;
    using value_type = std::pair<CardSuit, Pile*>;

    void Insert(CardSuit suit, Pile* pile) {
        for (auto& entry : mEntries) {
            if (entry.first == suit) {
                entry.second = pile;
                return;
            }
        }
        mEntries.emplace_back(suit, pile);
    }

    Pile* Find(CardSuit suit) const {
        for (const auto& entry : mEntries) {
            if (entry.first == suit) {
                return entry.second;
            }
        }
        return nullptr;
    }

    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }
    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }

private:
    std::vector<value_type> mEntries;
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
    void ClearDataNewRound() {
        for (auto& pile : piles) {
            pile.ClearDataNewRound();
        }
    }
};

}  // namespace Playing
