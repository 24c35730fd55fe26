#include "rules/HiddenHandSampler.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Playing {

namespace {

// A few tries cover the rare deal where the greedy order corners itself; after
// them a card goes wherever there is room.
constexpr int TRIES = 4;

}  // namespace

std::array<CardSet, 4> HiddenHandSampler::Sample(const SeatView& view, Game::RandomStream& random) {
    std::array<CardSet, 4> hands;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        if (TryDeal(view, random, true, hands)) {
            return hands;
        }
    }
    TryDeal(view, random, false, hands);
    return hands;
}

bool HiddenHandSampler::TryDeal(const SeatView& view, Game::RandomStream& random, bool keepLacks,
                                std::array<CardSet, 4>& hands) {
    const auto me = static_cast<std::size_t>(view.seat);
    hands = {};
    hands[me] = view.hand;
    std::array<int, 4> room{};
    for (std::size_t s = 0; s < 4; ++s) {
        room[s] = s == me ? 0 : view.handSizes[s];
    }
    // The unseen cards in a random order, then those fewest seats may hold first.
    struct Unseen {
        Card card;
        int holders;
    };
    std::array<Unseen, 52> cards{};
    std::size_t count = 0;
    const CardSet unseen = CardSet::Deck() - view.hand - view.laid;
    for (const Card& card : unseen.Cards()) {
        int holders = 0;
        for (std::size_t s = 0; s < 4; ++s) {
            holders += s != me && !view.lacks[s].Contains(card) ? 1 : 0;
        }
        cards[count++] = {card, holders};
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::swap(
            cards[i],
            cards[static_cast<std::size_t>(random.Range(static_cast<int>(i), static_cast<int>(count)))]);
    }
    std::stable_sort(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const Unseen& a, const Unseen& b) { return a.holders < b.holders; });
    for (std::size_t i = 0; i < count; ++i) {
        const Card card = cards[i].card;
        // A seat with more room is the likelier holder, in proportion.
        std::array<int, 4> weight{};
        int total = 0;
        for (std::size_t s = 0; s < 4; ++s) {
            const bool mayHold = !keepLacks || !view.lacks[s].Contains(card);
            weight[s] = mayHold ? room[s] : 0;
            total += weight[s];
        }
        if (total == 0) {
            if (keepLacks) {
                return false;
            }
            continue;  // more unseen cards than room: the counts disagree, drop it
        }
        int pick = random.Range(0, total);
        std::size_t seat = 0;
        while (pick >= weight[seat]) {
            pick -= weight[seat];
            ++seat;
        }
        hands[seat] |= CardSet::Of(card);
        --room[seat];
    }
    return true;
}

}  // namespace Playing
