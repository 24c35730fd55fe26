/*
 * Supplies the suit and style tables that the card art is drawn from, and picks the ink for a suit
 * in a given style.
 */
#include "tools/asset-baker/CardStyle.h"

namespace Tools {

const std::array<SuitArt, 4>& Suits() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::array<SuitArt, 4> SUITS{{
        {"Club", "\u2663", false},
        {"Diamond", "\u2666", true},
        {"Heart", "\u2665", true},
        {"Spade", "\u2660", false},
    }};
    return SUITS;
}

const std::array<CardStyle, 3>& CardStyles() {
    static const std::array<CardStyle, 3> STYLES{{
        {"Default", Hex(0xC8102E), Hex(0x17171C), false},
        {"Type1", Hex(0xB3122A), Hex(0x1E2633), true},
        {"FourColor", Hex(0xC8102E), Hex(0x17171C), false, true},
    }};
    return STYLES;
}

Color InkOf(const CardStyle& style, const SuitArt& suit) {
    // Both deep enough for 4.5:1 on the ivory face.
    if (style.fourColor && suit.folder == "Diamond") {
        // The match is on the folder name; hearts and spades of this deck fall through to the
        // plain red and black below.
        return Hex(0x1452C8);
    }
    if (style.fourColor && suit.folder == "Club") {
        return Hex(0x0B7030);
    }
    return suit.isRed ? style.red : style.black;
}

}  // namespace Tools
