/*
 * Keeps one permanent Face per distinct key and opens or closes the TTF_Font behind it as needed.
 * Load and Find both open fonts, put the id at the front of mOpen and then let CloseBeyondLimit
 * close from the back. Measure and RenderWhite go through Find, so either may reopen one font,
 * close another and thereby run the closed handler.
 */
#include "platform/sdl/SdlFonts.h"

#include <algorithm>

#include "common/core/ActionExtension.h"
#include "common/core/LogSink.h"

namespace platform {

// With a limit of 0, CloseBeyondLimit would close the very font that was just opened, and Find
// would return null.
SdlFonts::SdlFonts(std::size_t maxOpen) : mMaxOpen(std::max<std::size_t>(1, maxOpen)) {}

FontPtr SdlFonts::Open(const Key& key) const {
    const auto& [path, pixelSize, style] = key;
    // SDL_ttf's point sizes are at 72 dpi, where a point is a pixel.
    FontPtr font{TTF_OpenFont(path.c_str(), pixelSize)};
    if (!font) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlFonts: cannot open font " + path + ": " + TTF_GetError());
        return font;
    }
    TTF_SetFontStyle(font.get(), style == FontStyle::Bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return font;
}

FontInfo SdlFonts::Load(const std::string& path, int pixelSize, FontStyle style) {
    const Key key{path, pixelSize, style};
    // A known key is answered from the stored metrics alone: a closed font stays closed and its
    // place in mOpen does not change.
    if (const auto known = mByKey.find(key); known != mByKey.end()) {
        return mFaces[known->second.id - 1].info;
    }
    if (pixelSize <= 0) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlFonts: font size " + std::to_string(pixelSize) + " for " + path);
        return {};
    }
    FontPtr font = Open(key);
    if (!font) {
        return {};
    }
    // Faces are never erased, so an id stays good: the first font gets id 1 at mFaces[0]. A failed
    // open stores nothing, and the next Load tries again.
    const FontHandle handle{static_cast<std::uint32_t>(mFaces.size() + 1)};
    const FontInfo info{handle, static_cast<float>(TTF_FontLineSkip(font.get())),
                        static_cast<float>(TTF_FontAscent(font.get()))};
    mFaces.push_back({key, info, std::move(font), {}});
    mOpen.push_front(handle.id);
    mFaces.back().used = mOpen.begin();
    mByKey.emplace(key, handle);
    CloseBeyondLimit();
    return info;
}

TTF_Font* SdlFonts::Find(FontHandle handle) {
    if (!handle.IsValid() || handle.id > mFaces.size()) {
        return nullptr;
    }
    Face& face = mFaces[handle.id - 1];
    if (!face.font) {
        face.font = Open(face.key);
        if (!face.font) {
            return nullptr;
        }
        mOpen.push_front(handle.id);
        face.used = mOpen.begin();
        CloseBeyondLimit();
    } else {
        MarkUsed(handle.id);
    }
    return face.font.get();
}

bool SdlFonts::IsOpen(FontHandle handle) const {
    return handle.IsValid() && handle.id <= mFaces.size() && mFaces[handle.id - 1].font != nullptr;
}

void SdlFonts::MarkUsed(std::uint32_t id) {
    // Splicing relinks the node without invalidating iterators, so `used` still points at this id.
    mOpen.splice(mOpen.begin(), mOpen, mFaces[id - 1].used);
}

void SdlFonts::CloseBeyondLimit() {
    // The font just used is at the front and never closed here.
    while (mOpen.size() > mMaxOpen) {
        const std::uint32_t id = mOpen.back();
        mOpen.pop_back();
        // Closed and off the list before the handler runs, so IsOpen already answers false there.
        mFaces[id - 1].font.reset();
        Game::ActionExtension::Run(mOnClosed, FontHandle{id});
    }
}

PixelPoint SdlFonts::Measure(FontHandle handle, std::string_view text) {
    TTF_Font* font = Find(handle);
    if (!font) {
        return {};
    }
    int width = 0;
    int height = 0;
    // The copy supplies the terminating null that a string_view may lack. Empty or unmeasurable
    // text has width 0 but still a full line's height.
    if (!text.empty() && TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) {
        width = 0;
    }
    return {static_cast<float>(width), static_cast<float>(TTF_FontLineSkip(font))};
}

SurfacePtr SdlFonts::RenderWhite(FontHandle handle, std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    TTF_Font* font = Find(handle);
    if (!font) {
        return nullptr;
    }
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface{TTF_RenderUTF8_Blended(font, std::string(text).c_str(), white)};
    if (!surface) {
        Game::LogSink::Write(Game::LogLevel::Warning,
                             std::string("SdlFonts: cannot render text: ") + TTF_GetError());
    }
    return surface;
}

}  // namespace platform
