/*
 * Keeps the last action of each seat that acted and shows the list as rich text. Record, Clear and
 * Restore each change the list and then call Show, which hides an empty strip and rebuilds the
 * text from the whole list. Entries gives the same actions as plain words.
 */
#include "presentation/LastActionStrip.h"

#include <algorithm>

#include "platform/Elements.h"
#include "platform/Widgets.h"

namespace Playing {

namespace {

constexpr const char* OLDER_COLOUR = "#D8D8D8";
constexpr const char* RED_SUIT_COLOUR = "#FF8A80";  // reads on the strip's dark ground
constexpr std::size_t PER_LINE = 2;

std::string RankWord(int rank) {
    switch (rank) {
        case 1:
            return "A";
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        default:
            // Ranks 2 to 10 read as their number.
            return std::to_string(rank);
    }
}

const char* SuitSymbol(CardSuit suit) {
    switch (suit) {
        case CardSuit::SPADE:
            return "\u2660";
        case CardSuit::HEART:
            return "\u2665";
        case CardSuit::DIAMOND:
            return "\u2666";
        case CardSuit::CLUB:
            return "\u2663";
        default:
            return "";
    }
}

bool IsRed(CardSuit suit) {
    return suit == CardSuit::HEART || suit == CardSuit::DIAMOND;
}

}  // namespace

LastActionStrip::LastActionStrip(platform::Element* strip) {
    if (strip != nullptr) {
        mStrip = strip->Ref();
    }
    // With no actions yet, this first call hides the strip.
    Show();
}

std::string LastActionStrip::SeatWord(SeatIndex seat) {
    switch (seat) {
        case SeatIndex::BottomSeatIndex:
            return "You";
        case SeatIndex::LeftSeatIndex:
            return "Left";
        case SeatIndex::TopSeatIndex:
            return "Top";
        case SeatIndex::RightSeatIndex:
            return "Right";
    }
    // Reached only by a value outside the four named seats.
    return "";
}

std::string LastActionStrip::CardWords(const Card& card) {
    return RankWord(card.Rank) + SuitSymbol(card.Suit);
}

std::string LastActionStrip::Describe(SeatIndex seat, const std::optional<Card>& card) {
    return SeatWord(seat) + (card ? " laid " + CardWords(*card) : std::string(" passed"));
}

void LastActionStrip::Record(SeatIndex seat, const std::optional<Card>& card) {
    // Dropping the seat's older entry before appending keeps one entry per seat with the newest
    // last: Left, Top, Right followed by a new Left action becomes Top, Right, Left.
    std::erase_if(mActions, [seat](const Action& action) { return action.seat == seat; });
    mActions.push_back({seat, card});
    Show();
}

void LastActionStrip::Clear() {
    mActions.clear();
    Show();
}

void LastActionStrip::Restore(std::vector<Action> actions) {
    // The list is taken as it is, so it must already hold at most one entry per seat, oldest
    // first, as Actions() returns it.
    mActions = std::move(actions);
    Show();
}

std::vector<std::string> LastActionStrip::Entries() const {
    std::vector<std::string> entries;
    for (const Action& action : mActions) {
        entries.push_back(Describe(action.seat, action.card));
    }
    return entries;
}

std::string LastActionStrip::Markup() const {
    std::string markup;
    for (std::size_t i = 0; i < mActions.size(); ++i) {
        const Action& action = mActions[i];
        const bool newest = i + 1 == mActions.size();
        std::string words = SeatWord(action.seat);
        if (action.card) {
            const std::string card = CardWords(*action.card);
            // This colour tag sits inside the older entry's colour or the newest entry's bold, so
            // a red suit stays red in both.
            words += " laid " + (IsRed(action.card->Suit)
                                     ? std::string("<color=") + RED_SUIT_COLOUR + ">" + card + "</color>"
                                     : card);
        } else {
            words += " passed";
        }
        if (i > 0) {
            // The separator goes before an entry, so none trails. With four entries, the second
            // and fourth follow spaces and the third starts a new line.
            markup += i % PER_LINE == 0 ? "\n" : "     ";
        }
        markup += newest ? "<b>" + words + "</b>"
                         : std::string("<color=") + OLDER_COLOUR + ">" + words + "</color>";
    }
    return markup;
}

void LastActionStrip::Show() {
    // The reference is looked up on each call, and without an element the actions are still kept.
    platform::Element* strip = mStrip.Get();
    if (strip == nullptr) {
        return;
    }
    strip->SetActive(!mActions.empty());
    platform::Element* textElement = strip->FindDescendant("Text");
    if (auto* text = textElement ? textElement->GetComponent<platform::Text>() : nullptr) {
        text->SetText(Markup());
    }
}

}  // namespace Playing
