#include "rules/HardRobotStrategy.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/HiddenHandSampler.h"
#include "rules/RoundPlayout.h"

namespace Playing {

namespace {

// What a finished round is worth to the seat, lower is better: its points
// against the others' average (times three, to stay in integers). Points the
// others keep are as good as points it sheds, since the lowest total wins.
int Cost(const std::array<int, 4>& points, std::size_t me) {
    int others = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        others += s == me ? 0 : points[s];
    }
    return 3 * points[me] - others;
}

}  // namespace

std::optional<Card> HardRobotStrategy::Choose(const SeatView& view) {
    const auto me = static_cast<std::size_t>(view.seat);
    std::array<CardSet, 4> ownHand{};
    ownHand[me] = view.hand;
    const CardSet playable = RoundPlayout(ownHand, view.laid, view.seat).Playable(view.seat);
    if (playable.Empty()) {
        return std::nullopt;
    }
    if (playable.Count() == 1) {
        return playable.First();
    }
    const int candidates = playable.Count();
    std::array<std::int64_t, 13> cost{};  // by candidate, summed over the deals
    for (int deal = 0; deal < mDeals; ++deal) {
        const std::array<CardSet, 4> hands = HiddenHandSampler::Sample(view, mRandom);
        // Every candidate meets the same deal and the same draws after it.
        const std::uint64_t drawsSeed = mRandom.Next();
        for (int c = 0; c < candidates; ++c) {
            RoundPlayout round(hands, view.laid, view.seat);
            Game::RandomStream draws(drawsSeed);
            const bool emptied = round.Lay(CardSet::Of(playable.Nth(c)));
            cost[static_cast<std::size_t>(c)] += Cost(emptied ? round.Points() : round.PlayOut(draws), me);
        }
    }
    int best = 0;
    for (int c = 1; c < candidates; ++c) {
        if (cost[static_cast<std::size_t>(c)] < cost[static_cast<std::size_t>(best)]) {
            best = c;
        }
    }
    return playable.Nth(best);
}

}  // namespace Playing
