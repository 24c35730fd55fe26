#include "rules/RobotPlayer.h"

#include <array>
#include <cstddef>

namespace Playing {

namespace {

// How much likelier the easy robot lays a card with nothing of its own behind
// it than one that opens its own way on.
constexpr int CARELESS_WEIGHT = 4;

// Whether the hand holds a card further out on the run `card` extends (below
// a low card, above a high one, either side of a seven).
bool HoldsBeyond(CardSet hand, const Card& card) {
    const int from = card.Rank > 7 ? card.Rank + 1 : 1;
    const int to = card.Rank < 7 ? card.Rank - 1 : 13;
    for (int rank = from; rank <= to; ++rank) {
        if (rank != card.Rank && hand.Contains(Card{card.Suit, rank})) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<Card> RobotPlayer::Choose(TableModel& model, SeatIndex seat) {
    switch (mLevel) {
        case RobotLevel::EASY:
            return ChooseCarelessly(model.PlayableOf(seat), CardSet::Of(model.HandOf(seat)));
        case RobotLevel::HARD:
            return mHard.Choose(model.ViewOf(seat));
        case RobotLevel::NORMAL:
            break;
    }
    return model.RobotChoice(seat);
}

std::optional<Card> RobotPlayer::ChooseCarelessly(CardSet playable, CardSet hand) {
    if (playable.Empty()) {
        return std::nullopt;
    }
    std::array<int, 13> weights{};
    int total = 0;
    for (int i = 0; i < playable.Count(); ++i) {
        const int weight = HoldsBeyond(hand, playable.Nth(i)) ? 1 : CARELESS_WEIGHT;
        weights[static_cast<std::size_t>(i)] = weight;
        total += weight;
    }
    int pick = mRandom.Range(0, total);
    int chosen = 0;
    while (pick >= weights[static_cast<std::size_t>(chosen)]) {
        pick -= weights[static_cast<std::size_t>(chosen)];
        ++chosen;
    }
    return playable.Nth(chosen);
}

}  // namespace Playing
