/*
 * Keeps the widgets twice: a list in deck order and a table indexed by suit and rank. Shuffle
 * reorders only the list, so lookups stay valid.
 */
#include "presentation/CardDeck.h"

#include "common/core/ListExtensions.h"
#include "presentation/CardWidget.h"

namespace Playing {

std::size_t CardDeck::Slot(const Card& card) {
    const auto suit = static_cast<std::size_t>(card.Suit);
    const auto rank = static_cast<std::size_t>(card.Rank);
    // Suit 2, rank 5 gives 2 * 14 + 5 = 33. Values out of range give 0, which callers read as "no
    // slot".
    return suit < 6 && rank < RANKS ? suit * RANKS + rank : 0;
}

void CardDeck::Add(CardWidget& card) {
    mCards.push_back(&card);
    // For a duplicate card the first widget keeps the slot, though both are in the list.
    if (const std::size_t slot = Slot(card.Value()); slot != 0 && mBySlot[slot] == nullptr) {
        mBySlot[slot] = &card;
    }
}

CardWidget* CardDeck::WidgetOf(const Card& card) const {
    const std::size_t slot = Slot(card);
    return slot != 0 ? mBySlot[slot] : nullptr;
}

std::vector<CardWidget*> CardDeck::WidgetsOf(const std::vector<Card>& cards) const {
    std::vector<CardWidget*> widgets;
    widgets.reserve(cards.size());
    for (const Card& card : cards) {
        if (CardWidget* widget = WidgetOf(card)) {
            widgets.push_back(widget);
        }
    }
    return widgets;
}

void CardDeck::Shuffle() {
    Game::ListExtensions::Shuffle(mCards);
}

}  // namespace Playing
