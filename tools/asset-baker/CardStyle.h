// What the card art shares: the card's size, the four suits in folder order,
// and the two card styles the game loads.
#pragma once

#include <array>
#include <string>

#include "tools/asset-baker/Color.h"

namespace Tools {

constexpr int CARD_WIDTH = 193;
constexpr int CARD_HEIGHT = 242;
constexpr float CARD_CORNER_RADIUS = 14.0f;

struct SuitArt {
    std::string folder;  // "Club", "Diamond", "Heart", "Spade"
    std::string glyph;   // its symbol in DejaVu Sans
    bool isRed = false;
};

// In the order the game loads the suit folders.
const std::array<SuitArt, 4>& Suits();

struct CardStyle {
    std::string folder;  // "Default", "Type1" or "FourColor"
    Color red;
    Color black;
    // Type1 shades its symbols from a lighter top; Default prints them flat.
    bool shaded = false;
    // The four-colour deck: diamonds and clubs get inks of their own.
    bool fourColor = false;
};

// Entry k is card style k.
const std::array<CardStyle, 3>& CardStyles();

Color InkOf(const CardStyle& style, const SuitArt& suit);

}  // namespace Tools
