#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Elements.h"
#include "rules/Card.h"
#include "rules/SeatIndex.h"

namespace platform {
class Element;
}

namespace Playing {

// A short strip on the table telling each seat's last action in words
// ("Left laid 9♠", "Top passed"), oldest first, the newest brightest, two to
// a line. It is hidden until someone acts in the round.
class LastActionStrip {
public:
    // The strip's element (its words in the child "Text"); none shows nothing.
    explicit LastActionStrip(platform::Element* strip);

    // "You" for the player, "Left", "Top", "Right" for the robots.
    static std::string SeatWord(SeatIndex seat);
    // "9♠", "10♥", "A♦", "K♣".
    static std::string CardWords(const Card& card);
    // "Left laid 9♠" for a card laid, "Top passed" for a pass.
    static std::string Describe(SeatIndex seat, const std::optional<Card>& card);

    // The seat's new last action (a card laid, or none for a pass).
    void Record(SeatIndex seat, const std::optional<Card>& card);
    // A new round: nobody has acted yet.
    void Clear();
    // What the strip says, oldest first, one entry per seat that acted.
    std::vector<std::string> Entries() const;

    // Each seat's last action (a card laid, or none for a pass), oldest first.
    struct Action {
        SeatIndex seat;
        std::optional<Card> card;
    };
    const std::vector<Action>& Actions() const { return mActions; }
    // Back to what it said at `actions` (a move taken back).
    void Restore(std::vector<Action> actions);

private:
    void Show();
    // The strip's rich text: red suits in red, the newest entry in bold white.
    std::string Markup() const;

    std::vector<Action> mActions;  // at most one per seat, oldest first
    platform::ElementRef mStrip;
};

}  // namespace Playing
