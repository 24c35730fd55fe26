#include "platform/sdl/SdlFonts.h"

#include "common/core/LogSink.h"

namespace platform {

namespace {

FontInfo DescribeFont(FontHandle handle, TTF_Font* font) {
    return {handle, static_cast<float>(TTF_FontLineSkip(font)), static_cast<float>(TTF_FontAscent(font))};
}

}  // namespace

FontInfo SdlFonts::Load(const std::string& path, int pixelSize, FontStyle style) {
    const Key key{path, pixelSize, style};
    if (const auto known = mByKey.find(key); known != mByKey.end()) {
        return DescribeFont(known->second, Find(known->second));
    }
    if (pixelSize <= 0) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlFonts: font size " + std::to_string(pixelSize) + " for " + path);
        return {};
    }
    // SDL_ttf's point sizes are at 72 dpi, where a point is a pixel.
    FontPtr font{TTF_OpenFont(path.c_str(), pixelSize)};
    if (!font) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlFonts: cannot open font " + path + ": " + TTF_GetError());
        return {};
    }
    TTF_SetFontStyle(font.get(), style == FontStyle::Bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    mFonts.push_back(std::move(font));
    const FontHandle handle{static_cast<std::uint32_t>(mFonts.size())};
    mByKey.emplace(key, handle);
    return DescribeFont(handle, mFonts.back().get());
}

TTF_Font* SdlFonts::Find(FontHandle handle) const {
    if (!handle.IsValid() || handle.id > mFonts.size()) {
        return nullptr;
    }
    return mFonts[handle.id - 1].get();
}

PixelPoint SdlFonts::Measure(FontHandle handle, std::string_view text) const {
    TTF_Font* font = Find(handle);
    if (!font) {
        return {};
    }
    int width = 0;
    int height = 0;
    if (!text.empty() && TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) {
        width = 0;
    }
    return {static_cast<float>(width), static_cast<float>(TTF_FontLineSkip(font))};
}

SurfacePtr SdlFonts::RenderWhite(FontHandle handle, std::string_view text) const {
    TTF_Font* font = Find(handle);
    if (!font || text.empty()) {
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
