#pragma once

// One round of four robots by the rules alone, from the deal to the first empty
// hand: the rules bench times it, and the table bench puts whole games of it
// beside the program's.
#include <array>
#include <cstddef>
#include <vector>

#include "common/core/ListExtensions.h"
#include "rules/CardGenerator.h"
#include "rules/CenterBunchCardMap.h"
#include "rules/RobotCardLogic.h"

namespace Bench {

inline constexpr std::size_t DECK_SIZE = 52;

inline std::array<Playing::Card, DECK_SIZE> ShuffledDeck() {
    static const std::array<Playing::Card, DECK_SIZE> deck = [] {
        std::array<Playing::Card, DECK_SIZE> cards;
        const auto& ids = Playing::CardGenerator::GetInstance().CardStringList;
        for (std::size_t i = 0; i < DECK_SIZE; ++i) {
            cards[i] = Playing::Card::FromString(ids[i]);
        }
        return cards;
    }();
    auto copy = deck;
    Game::ListExtensions::Shuffle(copy);
    return copy;
}

// Plays one round: the holder of the seven of hearts opens, then every seat lays
// its robot choice or passes. Returns the number of turns taken.
inline int PlayRound(Playing::StandardTable<Playing::Card>& table,
                     std::array<std::vector<Playing::Card>, 4>& hands) {
    using Playing::RobotCardLogic;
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
        const Playing::Card card = hand[static_cast<std::size_t>(position)];
        table.Pile(card.Suit).Record(Playing::CardsExtension::GetCardType(card.Rank), card);
        hand.erase(hand.begin() + position);
        if (hand.empty()) {
            return turns + 1;
        }
    }
}

}  // namespace Bench
