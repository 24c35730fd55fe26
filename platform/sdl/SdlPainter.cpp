#include "platform/sdl/SdlPainter.h"

#include <cmath>

#include "platform/sdl/SdlColor.h"

namespace platform {

SdlPainter::SdlPainter(SDL_Renderer* renderer, const SdlImages& images, SdlTextCache& texts)
    : mRenderer(renderer), mImages(images), mTexts(texts) {}

void SdlPainter::DrawImage(const ImageDraw& draw) {
    const SdlImages::Image* image = mImages.Find(draw.image);
    if (!image || !(draw.size.x > 0.0f) || !(draw.size.y > 0.0f)) {
        return;
    }
    SDL_Color color = ToSdlColor(draw.tint);
    color.a = ToColorByte(draw.tint.a * draw.opacity);
    if (color.a == 0) {
        return;
    }
    const SDL_FRect target{draw.centre.x - draw.size.x * 0.5f, draw.centre.y - draw.size.y * 0.5f,
                           draw.size.x, draw.size.y};
    std::optional<SDL_Rect> source;
    if (draw.source) {
        source = SDL_Rect{draw.source->x, draw.source->y, draw.source->width, draw.source->height};
    }
    CopyTinted(image->texture.get(), source ? &*source : nullptr, target, draw.rotationDegrees, color);
}

void SdlPainter::FillRect(const RectDraw& draw) {
    const SDL_Color color = ToSdlColor(draw.color);
    if (color.a == 0 || !(draw.size.x > 0.0f) || !(draw.size.y > 0.0f)) {
        return;
    }
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, color.a);
    const SDL_FRect rect{draw.topLeft.x, draw.topLeft.y, draw.size.x, draw.size.y};
    SDL_RenderFillRectF(mRenderer, &rect);
}

void SdlPainter::DrawText(const TextDraw& draw) {
    const SDL_Color color = ToSdlColor(draw.color);
    if (color.a == 0) {
        return;
    }
    const SdlTextCache::Run* run = mTexts.Get(draw.font, draw.text);
    if (!run) {
        return;
    }
    // Whole pixels: glyphs rendered for the pixel grid stay crisp.
    const SDL_FRect target{std::round(draw.topLeft.x), std::round(draw.topLeft.y),
                           static_cast<float>(run->size.width), static_cast<float>(run->size.height)};
    CopyTinted(run->texture.get(), nullptr, target, 0.0, color);
}

void SdlPainter::SetClip(const std::optional<PixelRect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    // Negative sizes would switch clipping off; an empty clip hides everything.
    const SDL_Rect rect{clip->x, clip->y, clip->width > 0 ? clip->width : 0,
                        clip->height > 0 ? clip->height : 0};
    SDL_RenderSetClipRect(mRenderer, &rect);
}

void SdlPainter::CopyTinted(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target,
                            double degrees, SDL_Color color) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (degrees == 0.0) {
        SDL_RenderCopyF(mRenderer, texture, source, &target);
    } else {
        SDL_RenderCopyExF(mRenderer, texture, source, &target, degrees, nullptr, SDL_FLIP_NONE);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

}  // namespace platform
