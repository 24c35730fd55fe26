#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlDeleters.h"

namespace platform {

// Fonts by (path, pixel size, style). A style is fixed per font object
// because changing it on a shared one would flush SDL_ttf's glyph cache.
//
// A handle names a font for good, but only the most recently used
// `maxOpen` of them are open TTF_Font objects (each holds the file open and
// caches its glyphs): a resized window or a scaling dialog asks for a new
// pixel size every frame, and sizes no longer drawn must not keep their
// memory. A closed font opens again when next used; whoever cached output of
// it (rendered text) is told when it closes.
class SdlFonts {
public:
    static constexpr std::size_t DEFAULT_MAX_OPEN = 12;
    using ClosedHandler = std::function<void(FontHandle)>;

    explicit SdlFonts(std::size_t maxOpen = DEFAULT_MAX_OPEN);

    // An invalid handle (and a log line) when the file cannot be opened.
    FontInfo Load(const std::string& path, int pixelSize, FontStyle style);
    // The open font, opened again if it was closed; null for an invalid or
    // unknown handle, or a file that cannot be opened any more.
    TTF_Font* Find(FontHandle handle);

    // One line's width and height (the line height) in pixels; zero for an
    // unknown font.
    PixelPoint Measure(FontHandle handle, std::string_view text);
    // The text in white on transparent, to be tinted when drawn; null for an
    // unknown font or text with no width.
    SurfacePtr RenderWhite(FontHandle handle, std::string_view text);

    void SetClosedHandler(ClosedHandler handler) { mOnClosed = std::move(handler); }
    std::size_t OpenCount() const { return mOpen.size(); }
    bool IsOpen(FontHandle handle) const;

private:
    using Key = std::tuple<std::string, int, FontStyle>;
    struct Face {
        Key key;
        FontInfo info;
        FontPtr font;                             // null while closed
        std::list<std::uint32_t>::iterator used;  // its place in mOpen while open
    };

    FontPtr Open(const Key& key) const;
    void MarkUsed(std::uint32_t id);
    void CloseBeyondLimit();

    std::size_t mMaxOpen;
    std::vector<Face> mFaces;        // handle id n is mFaces[n - 1]
    std::list<std::uint32_t> mOpen;  // ids of the open fonts, most recently used first
    std::map<Key, FontHandle> mByKey;
    ClosedHandler mOnClosed;
};

}  // namespace platform
