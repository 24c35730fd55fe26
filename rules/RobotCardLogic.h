#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/core/ListExtensions.h"
#include "common/core/MyLogger.h"
#include "common/core/RandomSource.h"
#include "rules/CenterBunchCardMap.h"
#include "rules/HandOrder.h"

namespace Playing {

// The robots' choice and the human's hints. Every search is a linear scan over
// a hand (at most 13 cards) and the table (4 piles); positions are indexes into
// the hand, -1 meaning no card. A null table is an absent table.
class RobotCardLogic {
public:
    // The acceptance rule: the card itself when some pile takes it now, else none
    // (a null pointer). A pile takes its seven when empty, otherwise the card just
    // above its higher run or just below its lower run.
    template <CardElement E, CardElement H>
    static const H* IsMatchWithAnyCard(const CenterBunchCardMap<E>* table, const H& selectedCard) {
        Game::MyLogger::Log(
            nullptr, [&] { return "IsMatchWithAnyCard\nselectedCard[" + CardText(selectedCard) + "]"; });
        if (table == nullptr || !IsPresent(selectedCard)) {
            return nullptr;
        }
        const auto& card = CardOf(selectedCard);
        for (const auto& [suit, pile] : *table) {
            if (pile == nullptr) {
                continue;
            }
            // A named copy: a lambda may not capture a structured binding on every compiler.
            const auto* shown = pile;
            Game::MyLogger::Log(nullptr, [shown] { return shown->ToString(); });
            if (card.Suit != pile->TypeOfCard) {
                continue;
            }
            if (pile->Takes(card.Rank)) {
                return &selectedCard;
            }
        }
        return nullptr;
    }

    // Every position, ascending, whose card may be laid now. Before any seven
    // is down the round has not opened, and only the seven of hearts opens it:
    // a pile would take any seven, but the game refuses the other three.
    template <CardElement E, CardElement H>
    static std::vector<int> GetHintCards(const std::vector<H>& listToSearch,
                                         const CenterBunchCardMap<E>* table) {
        std::vector<int> hints;
        if (table != nullptr && IsAllCenterCardsNULL(table)) {
            if (const int seven = Get7thHeartCardFromList(listToSearch); seven != -1) {
                hints.push_back(seven);
            }
            return hints;
        }
        for (std::size_t i = 0; i < listToSearch.size(); ++i) {
            if (IsMatchWithAnyCard(table, listToSearch[i]) != nullptr) {
                hints.push_back(static_cast<int>(i));
            }
        }
        return hints;
    }

    // True when there is no table or no pile has its seven yet.
    template <CardElement E>
    static bool IsAllCenterCardsNULL(const CenterBunchCardMap<E>* table) {
        if (table == nullptr) {
            return true;
        }
        std::size_t withoutSeven = 0;
        for (const auto& [suit, pile] : *table) {
            if (pile == nullptr || !pile->HasSeven()) {
                ++withoutSeven;
            }
        }
        return withoutSeven == table->size();
    }

    // The card this seat would lay now, after sorting the hand in place (the
    // position refers to the sorted hand). Extending a run beats opening a suit.
    template <CardElement E, CardElement H>
    static int GetBestCardToThrow(const CenterBunchCardMap<E>* table, std::vector<H>& hand) {
        SortHand(hand);
        if (IsAllCenterCardsNULL(table)) {
            return Get7thCardFromList(hand);
        }
        return GetHighLowCardFromList(table, hand);
    }

    // A coin picks which direction is tried first; a seven only when no run can grow.
    template <CardElement E, CardElement H>
    static int GetHighLowCardFromList(const CenterBunchCardMap<E>* table, const std::vector<H>& hand) {
        if (table == nullptr) {
            return -1;
        }
        int position;
        if (Game::RandomSource::Range(0, 2) == 0) {
            position = GetHigherCardFromList(table, hand);
            if (position == -1) {
                position = GetLowerCardFromList(table, hand);
            }
        } else {
            position = GetLowerCardFromList(table, hand);
            if (position == -1) {
                position = GetHigherCardFromList(table, hand);
            }
        }
        return position == -1 ? Get7thCardFromList(hand) : position;
    }

    template <CardElement E, CardElement H>
    static int GetHigherCardFromList(const CenterBunchCardMap<E>* table, const std::vector<H>& hand) {
        return FindRunExtension(table, hand,
                                [](const SuitPileState<E>& pile) { return pile.NextHigherRank(); });
    }

    template <CardElement E, CardElement H>
    static int GetLowerCardFromList(const CenterBunchCardMap<E>* table, const std::vector<H>& hand) {
        return FindRunExtension(table, hand,
                                [](const SuitPileState<E>& pile) { return pile.NextLowerRank(); });
    }

    // The first card of that suit and rank, or -1.
    template <CardElement H>
    static int GetPosInCardsArray(CardSuit suit, int rank, const std::vector<H>& list) {
        const std::int64_t wanted = HandKey(Card{suit, rank});  // one comparison per card
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (IsPresent(list[i]) && HandKey(CardOf(list[i])) == wanted) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The first seven of any suit, or -1.
    template <CardElement H>
    static int Get7thCardFromList(const std::vector<H>& hand) {
        for (std::size_t i = 0; i < hand.size(); ++i) {
            if (IsPresent(hand[i]) && CardOf(hand[i]).Rank == 7) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The seven of hearts, or -1.
    template <CardElement H>
    static int Get7thHeartCardFromList(const std::vector<H>& hand) {
        return GetPosInCardsArray(CardSuit::HEART, 7, hand);
    }

private:
    // Visits the open piles in a shuffled order (so every pile with a candidate is
    // equally likely) and returns the first hand position holding the rank that
    // pile wants in the asked direction.
    template <CardElement E, CardElement H, class WantedRank>
    static int FindRunExtension(const CenterBunchCardMap<E>* table, const std::vector<H>& hand,
                                WantedRank wantedRank) {
        if (table == nullptr) {
            return -1;
        }
        // A table has at most one pile per suit value, so the visiting order fits
        // on the stack; the shuffle draws exactly as it would over a vector.
        std::array<const SuitPileState<E>*, MAX_PILES> piles{};
        std::size_t count = 0;
        for (const auto& [suit, pile] : *table) {
            piles[count++] = pile;
        }
        Game::ListExtensions::Shuffle(std::span(piles.data(), count));
        for (const auto* pile : std::span(piles.data(), count)) {
            if (pile == nullptr || !pile->HasSeven()) {
                continue;
            }
            const int position = GetPosInCardsArray(pile->TypeOfCard, wantedRank(*pile), hand);
            if (position != -1) {
                return position;
            }
        }
        return -1;
    }
};

}  // namespace Playing
