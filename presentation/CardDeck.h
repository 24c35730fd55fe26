#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "rules/Card.h"

namespace Playing {

class CardWidget;

// The table's 52 card objects and the one way from a card to the widget that
// shows it. The widgets are the table's, made once; the deck only borrows
// them. Hands and piles are the table model's: whoever shows one looks its
// cards up here rather than keeping widgets of its own.
class CardDeck {
public:
    void Add(CardWidget& card);
    bool Empty() const { return mCards.empty(); }
    std::size_t Size() const { return mCards.size(); }

    // The widget showing `card`; null when the deck lacks it.
    CardWidget* WidgetOf(const Card& card) const;
    // The widgets of `cards`, in their order; cards the deck lacks are skipped.
    std::vector<CardWidget*> WidgetsOf(const std::vector<Card>& cards) const;

    // The widgets in the deck's order: the order made, then each deal's
    // shuffle (Shuffle) from the order the last one left.
    const std::vector<CardWidget*>& Cards() const { return mCards; }
    // Shuffles that order in place, drawing from the process random source.
    void Shuffle();

private:
    static constexpr std::size_t RANKS = 14;
    static std::size_t Slot(const Card& card);

    std::vector<CardWidget*> mCards;
    std::array<CardWidget*, 6 * RANKS> mBySlot{};
};

}  // namespace Playing
