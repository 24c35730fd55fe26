// How fast the rules alone decide: one robot decision on a random mid-round
// table, and a complete round of four robots from the deal to the first empty hand.
#include <array>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/core/ListExtensions.h"
#include "common/core/RandomSource.h"
#include "rules/CardGenerator.h"
#include "rules/HandOrder.h"
#include "rules/RobotCardLogic.h"

namespace {

using namespace Playing;

std::vector<Card> ShuffledDeck() {
    static const std::vector<Card> deck = [] {
        std::vector<Card> cards;
        for (const auto& id : CardGenerator::GetInstance().CardStringList) {
            cards.push_back(Card::FromString(id));
        }
        return cards;
    }();
    auto copy = deck;
    Game::ListExtensions::Shuffle(copy);
    return copy;
}

// Plays one round: the holder of the seven of hearts opens, then every seat lays
// its robot choice or passes. Returns the number of turns taken.
int PlayRound(StandardTable<Card>& table, std::array<std::vector<Card>, 4>& hands) {
    table.ClearDataNewRound();
    const auto deck = ShuffledDeck();
    for (auto& hand : hands) {
        hand.clear();
    }
    for (std::size_t i = 0; i < deck.size(); ++i) {
        hands[i % 4].push_back(deck[i]);
    }
    std::size_t seat = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        if (RobotCardLogic::Get7thHeartCardFromList(hands[s]) != -1) {
            seat = s;
        }
    }
    int turns = 0;
    for (;; seat = (seat + 1) % 4, ++turns) {
        auto& hand = hands[seat];
        const int position = RobotCardLogic::GetBestCardToThrow(&table.map, hand);
        if (position == -1) {
            continue;
        }
        const Card card = hand[static_cast<std::size_t>(position)];
        table.Pile(card.Suit).Record(CardsExtension::GetCardType(card.Rank), card);
        hand.erase(hand.begin() + position);
        if (hand.empty()) {
            return turns + 1;
        }
    }
}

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
        for (int turn = 0; turn < stopAfter; ++turn, seat = (seat + 1) % 4) {
            auto& hand = hands[seat];
            const int position = RobotCardLogic::GetBestCardToThrow(&table->map, hand);
            if (position == -1)
                continue;
            const Card card = hand[static_cast<std::size_t>(position)];
            table->Pile(card.Suit).Record(CardsExtension::GetCardType(card.Rank), card);
            hand.erase(hand.begin() + position);
            if (hand.size() <= 1)
                break;
        }
        tables.push_back(std::move(table));
        handsToDecide.push_back(hands[seat]);
    }
    std::size_t i = 0;
    for (auto _ : state) {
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

}  // namespace

BENCHMARK_MAIN();
