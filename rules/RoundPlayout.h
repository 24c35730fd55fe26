#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "rules/CardSet.h"
#include "rules/CenterBunchCardMap.h"
#include "rules/SeatIndex.h"

namespace Playing {

// One round as sets of cards, for looking ahead thousands of times a decision:
// the table model's moves and RobotCardLogic's rule (choice for choice, given
// the same draws), on 64-bit sets instead of card lists and pile objects, with
// the random numbers taken from the generator it is handed and no log line.
class RoundPlayout {
public:
    // `hands` by seat value; `laid` the cards on the piles (runs outwards from
    // their sevens, as the table keeps them); `toAct` the seat to move. With
    // nothing laid the round is at its opening: only the seven of hearts fits.
    RoundPlayout(const std::array<CardSet, 4>& hands, CardSet laid, SeatIndex toAct)
        : mHands(hands), mEnds(EndsOf(laid)), mOpening(laid.Empty()), mSeat(static_cast<int>(toAct)) {}

    // The cards the piles take after `laid`: the seven of each empty pile and
    // the card beyond each end of an open one (the opening rule aside).
    static constexpr CardSet EndsOf(CardSet laid) {
        CardSet ends;
        for (int s = 0; s < 4; ++s) {
            const auto suit = static_cast<CardSuit>(s);
            if (!laid.Contains(Card{suit, 7})) {
                ends |= CardSet::Of(suit, 7);
                continue;
            }
            int lower = 6;
            while (lower >= 1 && laid.Contains(Card{suit, lower})) {
                --lower;
            }
            int higher = 8;
            while (higher <= 13 && laid.Contains(Card{suit, higher})) {
                ++higher;
            }
            if (lower >= 1) {
                ends |= CardSet::Of(suit, lower);
            }
            if (higher <= 13) {
                ends |= CardSet::Of(suit, higher);
            }
        }
        return ends;
    }

    const CardSet& HandOf(SeatIndex seat) const { return mHands[static_cast<std::size_t>(seat)]; }
    SeatIndex SeatToAct() const { return static_cast<SeatIndex>(mSeat); }
    // What the seat may lay now.
    CardSet Playable(SeatIndex seat) const { return HandOf(seat) & (mOpening ? SEVEN_OF_HEARTS : mEnds); }

    // Lays `card` (one playable card of the seat to act); true when that
    // emptied its hand and so ended the round, else the turn moves on.
    bool Lay(CardSet card) {
        const Card laid = card.First();
        CardSet& hand = mHands[static_cast<std::size_t>(mSeat)];
        hand -= card;
        mEnds -= card;
        mOpening = false;
        if (laid.Rank == 7) {
            mEnds |= CardSet::Of(laid.Suit, 6) | CardSet::Of(laid.Suit, 8);
        } else if (laid.Rank < 7 && laid.Rank > 1) {
            mEnds |= CardSet::Of(laid.Suit, laid.Rank - 1);
        } else if (laid.Rank > 7 && laid.Rank < 13) {
            mEnds |= CardSet::Of(laid.Suit, laid.Rank + 1);
        }
        if (hand.Empty()) {
            return true;
        }
        mSeat = (mSeat + 1) % 4;
        return false;
    }
    void Pass() { mSeat = (mSeat + 1) % 4; }

    // The robot rule for the seat to act: the seven of hearts at the opening;
    // else, once a pile is open, a card extending a run (a coin picks the
    // direction tried first, a shuffle of the piles which pile), else the
    // first seven in hand order; empty when it must pass.
    template <class Random>
    CardSet NormalChoice(Random& random) const {
        const CardSet hand = mHands[static_cast<std::size_t>(mSeat)];
        if (mOpening) {
            return hand & SEVEN_OF_HEARTS;
        }
        if ((mEnds & SEVENS) == SEVENS) {  // no pile open yet
            return FirstOf(hand & SEVENS);
        }
        const bool higherFirst = random.Range(0, 2) == 0;
        CardSet choice = RunExtension(hand, higherFirst, random);
        if (choice.Empty()) {
            choice = RunExtension(hand, !higherFirst, random);
        }
        return choice.Empty() ? FirstOf(hand & SEVENS) : choice;
    }

    // Plays the round out by the robot rule for every seat; the points left
    // in each hand, by seat value.
    template <class Random>
    std::array<int, 4> PlayOut(Random& random) {
        // Every card the piles take is in some hand, so someone can always lay;
        // four passes in a row would mean hands that do not hold the deck.
        for (int passes = 0; passes < 4;) {
            const CardSet choice = NormalChoice(random);
            if (choice.Empty()) {
                Pass();
                ++passes;
                continue;
            }
            passes = 0;
            if (Lay(choice)) {
                break;
            }
        }
        return Points();
    }

    std::array<int, 4> Points() const {
        return {mHands[0].Points(), mHands[1].Points(), mHands[2].Points(), mHands[3].Points()};
    }

private:
    static constexpr CardSet SEVEN_OF_HEARTS = CardSet::Of(CardSuit::HEART, 7);
    static constexpr CardSet SEVENS = CardSet::Of(CardSuit::SPADE, 7) | CardSet::Of(CardSuit::HEART, 7) |
                                      CardSet::Of(CardSuit::DIAMOND, 7) | CardSet::Of(CardSuit::CLUB, 7);

    // Ranks 8 to 13 and 1 to 6 of a suit.
    static constexpr CardSet HigherRun(CardSuit suit) {
        return CardSet::FromBits(std::uint64_t{0x3F00} << CardSet::Bit(suit, 0));
    }
    static constexpr CardSet LowerRun(CardSuit suit) {
        return CardSet::FromBits(std::uint64_t{0x7E} << CardSet::Bit(suit, 0));
    }
    static constexpr CardSet FirstOf(CardSet cards) {
        return cards.Empty() ? CardSet() : CardSet::Of(cards.First());
    }

    // The piles in the table's order, shuffled as the rule shuffles them (so
    // the draws match), searched for the card the hand holds at one end.
    template <class Random>
    CardSet RunExtension(CardSet hand, bool higher, Random& random) const {
        std::array<CardSuit, 4> order = TABLE_SUIT_ORDER;
        for (int i = 0; i < 4; ++i) {
            const int j = random.Range(i, 4);
            if (j != i) {
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
            }
        }
        for (const CardSuit suit : order) {
            if (mEnds.Contains(Card{suit, 7})) {
                continue;  // not open
            }
            const CardSet wanted = hand & mEnds & (higher ? HigherRun(suit) : LowerRun(suit));
            if (!wanted.Empty()) {
                return wanted;
            }
        }
        return {};
    }

    std::array<CardSet, 4> mHands;
    CardSet mEnds;  // every card a pile takes now
    bool mOpening;
    int mSeat;
};

}  // namespace Playing
