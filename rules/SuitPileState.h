#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/PrintDataExtension.h"
#include "rules/Card.h"

namespace Playing {

// The rule state of one suit pile: its seven and its two runs, in laying order.
// The runs hold strictly consecutive ranks from the seven outwards; the callers
// keep that invariant (the pile does not check it). E is a card-like value or a
// pointer to one, so the table can keep its card widgets here directly.
template <CardElement E>
class SuitPileState {
public:
    explicit SuitPileState(CardSuit suit) : TypeOfCard(suit) {}

    CardSuit TypeOfCard;
    std::optional<E> Center7Card;  // none until the seven is laid
    std::vector<E> LowerCards;     // index 0 is the 6, the last is the lowest so far
    std::vector<E> HigherCards;    // index 0 is the 8, the last is the highest so far

    bool HasSeven() const { return Center7Card.has_value() && IsPresent(*Center7Card); }

    // 8 on an empty higher run, else one above its last card (14 after the king).
    int NextHigherRank() const { return HigherCards.empty() ? 8 : CardOf(HigherCards.back()).Rank + 1; }
    // 6 on an empty lower run, else one below its last card (0 after the ace).
    int NextLowerRank() const { return LowerCards.empty() ? 6 : CardOf(LowerCards.back()).Rank - 1; }

    // The acceptance rule for a card of this pile's suit: the seven while the
    // pile is empty, then the rank just above the higher run or just below the lower.
    bool Takes(int rank) const {
        return HasSeven() ? rank == NextHigherRank() || rank == NextLowerRank() : rank == 7;
    }

    // Records a laid card under the given type; false (and no change) for any other type.
    bool Record(CardType type, E card) {
        switch (type) {
            case CardType::HIGHER_CARD:
                HigherCards.push_back(std::move(card));
                return true;
            case CardType::LOWER_CARD:
                LowerCards.push_back(std::move(card));
                return true;
            case CardType::SEVENTH_CARD:
                Center7Card = std::move(card);
                return true;
        }
        return false;
    }

    friend bool operator==(const SuitPileState&, const SuitPileState&) = default;

    void ClearDataNewRound() {
        Center7Card.reset();
        LowerCards.clear();
        HigherCards.clear();
    }

    int CardCount() const {
        return (HasSeven() ? 1 : 0) + static_cast<int>(LowerCards.size() + HigherCards.size());
    }

    // "[seven]\n[lower run]\n[higher run]"; an absent seven is empty text.
    std::string ToString() const {
        const std::string seven = HasSeven() ? CardOf(*Center7Card).ToString() : std::string();
        return "[" + seven + "]\n[" + Game::PrintDataExtension::GetFormatedString(CardTexts(LowerCards)) +
               "]\n[" + Game::PrintDataExtension::GetFormatedString(CardTexts(HigherCards)) + "]";
    }

private:
    static std::vector<std::string> CardTexts(const std::vector<E>& cards) {
        std::vector<std::string> texts;
        texts.reserve(cards.size());
        for (const auto& card : cards) {
            texts.push_back(CardText(card));
        }
        return texts;
    }
};

}  // namespace Playing
