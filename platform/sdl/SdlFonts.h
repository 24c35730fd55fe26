#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/BackendTypes.h"
#include "platform/sdl/SdlDeleters.h"

namespace platform {

// One TTF_Font per (path, pixel size, style). A style is fixed per font object
// because changing it on a shared one would flush SDL_ttf's glyph cache.
class SdlFonts {
public:
    // An invalid handle (and a log line) when the file cannot be opened.
    FontInfo Load(const std::string& path, int pixelSize, FontStyle style);
    // Null for an invalid or unknown handle.
    TTF_Font* Find(FontHandle handle) const;

    // One line's width and height (the line height) in pixels; zero for an
    // unknown font.
    PixelPoint Measure(FontHandle handle, std::string_view text) const;
    // The text in white on transparent, to be tinted when drawn; null for an
    // unknown font or text with no width.
    SurfacePtr RenderWhite(FontHandle handle, std::string_view text) const;

private:
    using Key = std::tuple<std::string, int, FontStyle>;

    std::vector<FontPtr> mFonts;  // handle id n is mFonts[n - 1]
    std::map<Key, FontHandle> mByKey;
};

}  // namespace platform
