#pragma once

#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlDeleters.h"
#include "platform/sdl/SdlFonts.h"

namespace platform {

// Rendered text runs as textures, keyed by (font, text). The glyphs are white,
// so one texture serves every colour through the texture's colour mod. The
// least recently drawn runs are dropped once either bound is passed, so a game
// that shows ever-changing numbers keeps its memory small; the runs of a font
// that was closed (a size no longer drawn) are dropped with it.
class SdlTextCache {
public:
    struct Limits {
        std::size_t maxRuns = 512;
        std::size_t maxPixels = 8u * 1024u * 1024u;  // 32 MB of RGBA
    };
    struct Run {
        TexturePtr texture;
        PixelSize size;
    };

    SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts);
    SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts, Limits limits);

    // The run's texture, rendered now when not cached; null when there is
    // nothing to draw (unknown font, empty text, rendering failed).
    const Run* Get(FontHandle font, std::string_view text);

    // Drops every run of `font`.
    void DropFont(FontHandle font);

    // Whether the run is cached, without touching its place in the order.
    bool Contains(FontHandle font, std::string_view text) const;
    std::size_t RunCount() const { return mEntries.size(); }
    std::size_t PixelCount() const { return mPixels; }

private:
    struct Key {
        std::uint32_t font;
        std::string text;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Entry {
        Key key;
        Run run;
    };
    using Entries = std::list<Entry>;  // most recently used first

    void EvictBeyondLimits();

    SDL_Renderer* mRenderer;
    SdlFonts& mFonts;
    Limits mLimits;
    Entries mEntries;
    std::unordered_map<Key, Entries::iterator, KeyHash> mIndex;
    std::size_t mPixels = 0;
};

}  // namespace platform
