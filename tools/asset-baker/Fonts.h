// Text as coverage masks, rendered large with SDL2_ttf so the canvas can shrink
// it into place with good filtering.
#pragma once

#include <filesystem>
#include <string>

#include "tools/asset-baker/Mask.h"
#include "tools/asset-baker/SdlHandles.h"

namespace Tools {

// The two faces of fonts-dejavu-core; the game ships the same two.
enum class FontFace { Regular, Bold };

// One rendered line of text: its coverage, and where the baseline runs in it.
struct TextMask {
    Mask mask;
    float baseline = 0.0f;
};

class Fonts {
public:
    // Opens the DejaVu Sans faces from `folder`; throws when one is missing.
    explicit Fonts(const std::filesystem::path& folder);

    // The text at a large point size (white on nothing, as coverage).
    TextMask Render(FontFace face, const std::string& utf8) const;
    // Height of a capital letter in the masks Render makes, in their pixels.
    float CapHeight(FontFace face) const;

    static std::filesystem::path FileName(FontFace face);

private:
    TTF_Font* Font(FontFace face) const;
    float MeasureCapHeight(FontFace face) const;

    FontHandle mRegular;
    FontHandle mBold;
    float mRegularCapHeight;
    float mBoldCapHeight;
};

}  // namespace Tools
