/*
 * Opens the two font faces at one large size and turns text into coverage masks. Rendering goes
 * through SDL2_ttf, and only the alpha of the result is kept, so colour is left to whoever draws
 * the mask. The cap heights are measured once from such a mask, which puts them on the same pixel
 * scale as everything rendered later.
 */
#include "tools/asset-baker/Fonts.h"

#include <stdexcept>

namespace Tools {
namespace {

// Large enough that every glyph on our art is a shrink, never an enlargement.
constexpr int RENDER_POINT_SIZE = 240;

FontHandle Open(const std::filesystem::path& file) {
    FontHandle font(TTF_OpenFont(file.c_str(), RENDER_POINT_SIZE));
    if (!font) {
        throw std::runtime_error("cannot open font " + file.string() + ": " + TTF_GetError());
    }
    return font;
}

}  // namespace

// The fonts are declared before the cap heights, so they are already open when measuring renders
// with them. SDL2_ttf must be started before this runs.
Fonts::Fonts(const std::filesystem::path& folder)
    : mRegular(Open(folder / FileName(FontFace::Regular))),
      mBold(Open(folder / FileName(FontFace::Bold))),
      mRegularCapHeight(MeasureCapHeight(FontFace::Regular)),
      mBoldCapHeight(MeasureCapHeight(FontFace::Bold)) {}

std::filesystem::path Fonts::FileName(FontFace face) {
    switch (face) {
        case FontFace::Regular:
            return "DejaVuSans.ttf";
        case FontFace::Bold:
            return "DejaVuSans-Bold.ttf";
    }
    return {};
}

TTF_Font* Fonts::Font(FontFace face) const {
    switch (face) {
        case FontFace::Regular:
            return mRegular.get();
        case FontFace::Bold:
            return mBold.get();
    }
    return nullptr;
}

TextMask Fonts::Render(FontFace face, const std::string& utf8) const {
    TTF_Font* font = Font(face);
    const SDL_Color white{255, 255, 255, 255};
    const SurfaceHandle rendered(TTF_RenderUTF8_Blended(font, utf8.c_str(), white));
    if (!rendered) {
        throw std::runtime_error("cannot render text \"" + utf8 + "\": " + TTF_GetError());
    }
    // RGBA32 means the byte order R, G, B, A on every platform, which is why alpha can be read at
    // offset 3 below.
    const SurfaceHandle surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface) {
        throw std::runtime_error(std::string("cannot convert rendered text: ") + SDL_GetError());
    }
    // The font's ascent is the distance from the top of the rendered line down to its baseline.
    TextMask result{Mask(surface->w, surface->h), static_cast<float>(TTF_FontAscent(font))};
    const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            // Rows are stepped by pitch, not by width * 4, because a surface may pad its rows.
            const unsigned char alpha = bytes[y * surface->pitch + x * 4 + 3];
            result.mask.Set(x, y, static_cast<float>(alpha) / 255.0f);
        }
    }
    return result;
}

float Fonts::MeasureCapHeight(FontFace face) const {
    const TextMask h = Render(face, "H");
    // An H has a flat top and stands on the baseline: with the baseline at 220 and ink from row
    // 45, the cap height is 175.
    return h.baseline - h.mask.InkBounds().y0;
}

float Fonts::CapHeight(FontFace face) const {
    return face == FontFace::Bold ? mBoldCapHeight : mRegularCapHeight;
}

}  // namespace Tools
