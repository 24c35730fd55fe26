// How fast the rules alone decide: one robot decision on a random mid-round
// table, and a complete round of four robots from the deal to the first empty
// hand, beside the floor: the same round played by the same rule on bare
// integers, drawing the same random numbers (its turns/round must match).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/core/ListExtensions.h"
#include "common/core/RandomSource.h"
#include "rules/CardGenerator.h"
#include "rules/HandOrder.h"
#include "rules/RobotCardLogic.h"

#include "bench/RobotRound.h"

namespace {

using namespace Playing;
using Bench::DECK_SIZE;
using Bench::PlayRound;
using Bench::ShuffledDeck;

// The pool is built before the timed loop, so only the copy of a hand and its decision are
// measured. Seeding first gives the same 256 positions each time the library calls this again.
void BM_RobotDecision(benchmark::State& state) {
    Game::RandomSource::Seed(1);
    // A pool of mid-round positions: each round is stopped after a random number of turns.
    std::vector<std::unique_ptr<StandardTable<Card>>> tables;
    std::vector<std::vector<Card>> handsToDecide;
    for (int i = 0; i < 256; ++i) {
        auto table = std::make_unique<StandardTable<Card>>();
        std::array<std::vector<Card>, 4> hands;
        PlayRound(*table, hands);  // warm the table with one finished round's shape
        table->ClearDataNewRound();
        const auto deck = ShuffledDeck();
        for (auto& hand : hands)
            hand.clear();
        for (std::size_t c = 0; c < deck.size(); ++c)
            hands[c % 4].push_back(deck[c]);
        const int stopAfter = Game::RandomSource::Range(1, 30);
        std::size_t seat = 0;
        // A pass uses up a turn too, and seat 0 starts whoever holds the seven of hearts, unlike
        // in PlayRound.
        for (int turn = 0; turn < stopAfter; ++turn, seat = (seat + 1) % 4) {
            auto& hand = hands[seat];
            const int position = RobotCardLogic::GetBestCardToThrow(&table->map, hand);
            if (position == -1)
                continue;
            const Card card = hand[static_cast<std::size_t>(position)];
            table->Pile(card.Suit).Record(CardsExtension::GetCardType(card.Rank), card);
            hand.erase(hand.begin() + position);
            // Stopping at one card keeps every stored hand non-empty. The break skips the step to
            // the next seat, so the hand stored below is then that of the seat which just laid;
            // otherwise it belongs to the seat due to act.
            if (hand.size() <= 1)
                break;
        }
        tables.push_back(std::move(table));
        handsToDecide.push_back(hands[seat]);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // The decision gets a copy, so nothing it does to the hand reaches the pool.
        auto hand = handsToDecide[i];
        benchmark::DoNotOptimize(RobotCardLogic::GetBestCardToThrow(&tables[i]->map, hand));
        i = (i + 1) % tables.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RobotDecision);

void BM_FourRobotRound(benchmark::State& state) {
    Game::RandomSource::Seed(2);
    StandardTable<Card> table;
    std::array<std::vector<Card>, 4> hands;
    std::int64_t turns = 0;
    for (auto _ : state) {
        turns += PlayRound(table, hands);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["turns/round"] =
        benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FourRobotRound);

// The floor: the rule of BM_FourRobotRound with a card as one byte (suit * 16 +
// rank, so byte order is hand order), a hand as a fixed array and a pile as the
// two ranks it takes next. Same deal order, same draws, same choices.
namespace integers {

using Byte = std::uint8_t;
// Suit value 2 and rank 7 give 2 * 16 + 7 = 39, and RankOf gets 39 & 15 = 7 back. A rank must stay
// below 16 or it would spill into the suit bits.
constexpr Byte Key(CardSuit suit, int rank) {
    return static_cast<Byte>(static_cast<int>(suit) * 16 + rank);
}
constexpr int RankOf(Byte card) {
    return card & 15;
}

// Only the first size entries count; what lies behind them is left over, so setting size to 0
// empties the hand.
struct Hand {
    std::array<Byte, 13> cards{};
    std::size_t size = 0;
    void Sort() { std::sort(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(size)); }
    int Find(Byte card) const {
        for (std::size_t i = 0; i < size; ++i) {
            if (cards[i] == card) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // On a sorted hand this is the seven of the lowest suit value: of 23 and 55 (suits 1 and 3) it
    // finds 23.
    int FirstSeven() const {
        for (std::size_t i = 0; i < size; ++i) {
            if (RankOf(cards[i]) == 7) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Moves the tail down and so keeps the order: erasing position 2 of 5 copies entries 3 and 4
    // to 2 and 3.
    void Erase(std::size_t position) {
        std::copy(cards.begin() + static_cast<std::ptrdiff_t>(position + 1),
                  cards.begin() + static_cast<std::ptrdiff_t>(size),
                  cards.begin() + static_cast<std::ptrdiff_t>(position));
        --size;
    }
};

struct Table {
    std::array<bool, 4> open{};  // piles in TABLE_SUIT_ORDER
    std::array<int, 4> nextHigher{};
    std::array<int, 4> nextLower{};
    // Needed before the first round as well: the ranks start at 0, while a pile grows from its
    // seven and takes 8 and 6 first.
    void Clear() {
        open = {};
        nextHigher.fill(8);
        nextLower.fill(6);
    }
    bool AnyOpen() const { return open[0] || open[1] || open[2] || open[3]; }
    std::size_t PileOf(Byte card) const {
        for (std::size_t p = 0; p < 4; ++p) {
            if (Key(TABLE_SUIT_ORDER[p], 0) == (card & 0xF0)) {
                return p;
            }
        }
        return 0;
    }
    int Extension(const Hand& hand, bool higher) const {
        std::array<std::size_t, 4> order = {0, 1, 2, 3};
        // Drawn on every call, even if no pile can be extended, to keep the random numbers in step
        // with the robot's rule.
        Game::ListExtensions::Shuffle(order);
        for (const std::size_t p : order) {
            if (open[p]) {
                const int position =
                    hand.Find(Key(TABLE_SUIT_ORDER[p], higher ? nextHigher[p] : nextLower[p]));
                if (position != -1) {
                    return position;
                }
            }
        }
        return -1;
    }
    // The result is an index into the hand as sorted here, so it must be used before the hand
    // changes. With no pile open nothing is drawn; otherwise one coin flip and one or two
    // shuffles, the second only when the first direction has no card. With a pile open, a seven is
    // laid only when neither direction fits.
    int Best(Hand& hand) const {
        hand.Sort();
        if (!AnyOpen()) {
            return hand.FirstSeven();
        }
        const bool higherFirst = Game::RandomSource::Range(0, 2) == 0;
        int position = Extension(hand, higherFirst);
        if (position == -1) {
            position = Extension(hand, !higherFirst);
        }
        return position == -1 ? hand.FirstSeven() : position;
    }
    void Lay(Byte card) {
        const std::size_t p = PileOf(card);
        const int rank = RankOf(card);
        // A seven only opens its pile, as Clear has already set 6 and 8. Other cards move one end:
        // a 5 makes 4 the next lower rank, a 9 makes 10 the next higher.
        if (rank == 7) {
            open[p] = true;
        } else if (rank < 7) {
            nextLower[p] = rank - 1;
        } else {
            nextHigher[p] = rank + 1;
        }
    }
};

std::array<Byte, DECK_SIZE> ShuffledDeck() {
    static const std::array<Byte, DECK_SIZE> deck = [] {
        std::array<Byte, DECK_SIZE> cards{};
        const auto& ids = CardGenerator::GetInstance().CardStringList;
        for (std::size_t i = 0; i < DECK_SIZE; ++i) {
            const Card card = Card::FromString(ids[i]);
            cards[i] = Key(card.Suit, card.Rank);
        }
        return cards;
    }();
    // Each shuffle starts from the same order, so the draws alone decide the deal.
    auto copy = deck;
    Game::ListExtensions::Shuffle(copy);
    return copy;
}

int PlayRound(Table& table, std::array<Hand, 4>& hands) {
    table.Clear();
    const auto deck = ShuffledDeck();
    for (auto& hand : hands) {
        hand.size = 0;
    }
    for (std::size_t i = 0; i < deck.size(); ++i) {
        auto& hand = hands[i % 4];
        hand.cards[hand.size++] = deck[i];
    }
    std::size_t seat = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        if (hands[s].Find(Key(CardSuit::HEART, 7)) != -1) {
            seat = s;
        }
    }
    int turns = 0;
    // A pass still runs the loop step and counts as a turn. The winning turn returns before that
    // step, hence the + 1: a round ending on its 60th turn has turns at 59.
    for (;; seat = (seat + 1) % 4, ++turns) {
        auto& hand = hands[seat];
        const int position = table.Best(hand);
        if (position == -1) {
            continue;
        }
        table.Lay(hand.cards[static_cast<std::size_t>(position)]);
        hand.Erase(static_cast<std::size_t>(position));
        if (hand.size == 0) {
            return turns + 1;
        }
    }
}

}  // namespace integers

void BM_FourRobotRoundIntegerFloor(benchmark::State& state) {
    // Must equal the seed of BM_FourRobotRound, so that both play the same sequence of rounds.
    Game::RandomSource::Seed(2);
    integers::Table table;
    std::array<integers::Hand, 4> hands;
    std::int64_t turns = 0;
    for (auto _ : state) {
        turns += integers::PlayRound(table, hands);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["turns/round"] =
        benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FourRobotRoundIntegerFloor);

}  // namespace

BENCHMARK_MAIN();
