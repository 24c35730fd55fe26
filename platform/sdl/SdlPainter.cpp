#include "platform/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SdlRendererKind.h"
#include "platform/sdl/SdlTurnedCopy.h"

namespace platform {

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlImages& images, SdlTextCache& texts,
                       std::function<SDL_Surface*()> frameSurface)
    : mRenderer(renderer),
      mImages(images),
      mTexts(texts),
      mScaledCopies(renderer),
      mGroups(renderer, RendersInSoftware(renderer)),
      mFrameSurface(RendersInSoftware(renderer) ? std::move(frameSurface) : nullptr),
      mScalesOnce(RendersInSoftware(renderer)) {}

void SdlPainter::BeginFrame(const Color& clear, PixelSize size) {
    mFrameSize = size;
    mPendingClear = clear;
    mClip.reset();
    mDrewUnsmoothed = false;
}

void SdlPainter::EndFrame() {
    ClearIfPending();
    mGroups.EndFrame();
    ++mFrame;
    // A large picture no frame has shown for a while (the home screen's felt
    // at the table) gives up its pixels and its copy; it is read again when shown.
    std::erase_if(mLargeLastDrawn, [this](const auto& entry) {
        if (mFrame - entry.second < SdlGroups::UNUSED_FRAMES) {
            return false;
        }
        LetGo(ImageHandle{entry.first});
        return true;
    });
}

GroupState SdlPainter::BeginGroup(std::uint64_t key, std::uint64_t revision, PixelSize size,
                                  PixelPoint anchor) {
    ClearIfPending();  // the clear belongs to the frame, not to the group's image
    const GroupState state = mGroups.Begin(key, revision, size, anchor);
    if (state == GroupState::Composing) {
        mOuterSize = mFrameSize;
        mOuterClip = mClip;
        mFrameSize = size;
        mClip.reset();  // a new target draws unclipped
        mFirstInGroup = true;
    }
    return state;
}

void SdlPainter::EndGroup() {
    mGroups.End();
    mFrameSize = mOuterSize;
    mFirstInGroup = false;
    // Switching targets drops the clip; the frame's comes back.
    SetClip(mOuterClip);
}

void SdlPainter::DrawGroup(const GroupDraw& draw) {
    PixelPoint anchor;
    SDL_Rect area{};
    SDL_Texture* texture = mGroups.Find(draw.key, anchor, area);
    SDL_Color color = ToSdlColor(draw.tint);
    color.a = ToColorByte(draw.tint.a * draw.opacity);
    if (texture == nullptr || color.a == 0) {
        return;
    }
    ClearIfPending();
    SDL_FRect target{draw.centre.x - anchor.x, draw.centre.y - anchor.y, static_cast<float>(area.w),
                     static_cast<float>(area.h)};
    if (draw.rotationDegrees == 0.0f) {
        // On whole pixels the image is copied, not resampled.
        target.x = std::round(target.x);
        target.y = std::round(target.y);
        mGroups.NoteTurn(draw.key, 0.0f);
        CopyTinted(texture, &area, target, 0.0, color);
        return;
    }
    // While a card spins (drawn at another turn than the last time), its turn
    // is resampled without smoothing: four times faster on the software
    // renderer, and the edge steps do not show in motion. Such a frame asks
    // for one more, so that the turn the card stops at is smoothed as its
    // parts were.
    const bool spinning = mGroups.NoteTurn(draw.key, draw.rotationDegrees);
    mDrewUnsmoothed = mDrewUnsmoothed || spinning;
    const SDL_FPoint pivot{anchor.x, anchor.y};
    if (DrawTurnedGroup(draw.key, target, pivot, draw.rotationDegrees, color, !spinning)) {
        return;
    }
    SDL_SetTextureScaleMode(texture, spinning ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(mRenderer, texture, &area, &target, draw.rotationDegrees, &pivot, SDL_FLIP_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

bool SdlPainter::DrawTurnedGroup(std::uint64_t key, const SDL_FRect& target, const SDL_FPoint& pivot,
                                 double degrees, SDL_Color color, bool smooth) {
    SDL_Surface* surface =
        mFrameSurface && SDL_GetRenderTarget(mRenderer) == nullptr ? mFrameSurface() : nullptr;
    const TurnedDraw draw{target, pivot, degrees, color, smooth};
    if (!SdlTurnedCopy::Takes(surface, {static_cast<int>(target.w), static_cast<int>(target.h)}, draw)) {
        return false;
    }
    PixelSize size;
    if (!mGroups.ReadPixels(key, mTurnedPixels, size)) {
        return false;
    }
    // What the renderer has queued lands first (reading the image drew it).
    SDL_RenderFlush(mRenderer);
    const SDL_Rect clip =
        mClip ? SDL_Rect{mClip->x, mClip->y, std::max(0, mClip->width), std::max(0, mClip->height)}
              : SDL_Rect{0, 0, surface->w, surface->h};
    SdlTurnedCopy::Draw(surface, clip, {mTurnedPixels.data(), size.width, size.height}, draw);
    return true;
}

void SdlPainter::ClearIfPending() {
    if (!mPendingClear) {
        return;
    }
    const SDL_Color color = ToSdlColor(*mPendingClear);
    mPendingClear.reset();
    // The screen is opaque whatever the clear colour's alpha says.
    SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(mRenderer);
}

bool SdlPainter::DrawOpaque(const SdlImages::Image& image, const ImageDraw& draw, const SDL_FRect& target,
                            SDL_Color color) {
    const bool whole =
        !draw.source || (draw.source->x == 0 && draw.source->y == 0 &&
                         draw.source->width == image.size.width && draw.source->height == image.size.height);
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const bool onPixels = target.x == std::floor(target.x) && target.y == std::floor(target.y) &&
                          target.w == std::floor(target.w) && target.h == std::floor(target.h);
    if (!image.opaque || !whole || !plain || !onPixels || draw.rotationDegrees != 0.0 || mClip) {
        return false;
    }
    if (image.size.width * image.size.height >= SdlScaledCopies::MIN_PIXELS) {
        mLargeLastDrawn[draw.image.id] = mFrame;
    }
    const PixelSize size{static_cast<int>(target.w), static_cast<int>(target.h)};
    SDL_Texture* scaled = mScalesOnce && SdlScaledCopies::Worthwhile(image.size, size)
                              ? ScaledCopy(draw.image, image.size, size)
                              : nullptr;
    SDL_Texture* texture = nullptr;
    if (scaled == nullptr) {
        if (!image.texture) {
            MakeRoomFor(draw.image);  // it is read again
        }
        texture = mImages.Texture(draw.image);
        if (texture == nullptr) {
            return true;  // its file is gone: nothing to draw, and the frame is still cleared
        }
    }
    // Nothing under a picture that covers the whole frame needs clearing.
    if (target.x <= 0.0f && target.y <= 0.0f && target.x + target.w >= static_cast<float>(mFrameSize.width) &&
        target.y + target.h >= static_cast<float>(mFrameSize.height)) {
        mPendingClear.reset();
    }
    ClearIfPending();
    if (scaled != nullptr) {
        const SDL_Rect at{static_cast<int>(target.x), static_cast<int>(target.y), size.width, size.height};
        SDL_RenderCopy(mRenderer, scaled, nullptr, &at);
        return true;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(mRenderer, texture, nullptr, &target);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return true;
}

SDL_Texture* SdlPainter::ScaledCopy(ImageHandle image, PixelSize imageSize, PixelSize size) {
    if (SDL_Texture* copy = mScaledCopies.Find(image, size)) {
        return copy;
    }
    MakeRoomFor(image);
    // Settled, a set-aside picture is decoded straight at the size; while the
    // window is resized its pixels are kept to scale from at every step.
    if (!mResizing) {
        if (TexturePtr decoded = mImages.DecodeAtSize(image, size)) {
            return mScaledCopies.Put(image, size, std::move(decoded));
        }
    }
    SDL_Texture* source = mImages.Texture(image);
    if (source == nullptr) {
        return nullptr;
    }
    SDL_Texture* copy = mScaledCopies.Get(image, source, imageSize, size);
    if (copy != nullptr && !mResizing) {
        mImages.SetAside(image);
    }
    return copy;
}

void SdlPainter::LetGo(ImageHandle image) {
    mImages.SetAside(image);
    mScaledCopies.Forget(image);
}

void SdlPainter::MakeRoomFor(ImageHandle image) {
    // A frame draws all it shows: a large picture not drawn yet in this frame
    // is, after a scene change, one no longer shown (the last scene's felt).
    // It goes before the next one is decoded, not a while after.
    std::erase_if(mLargeLastDrawn, [this, image](const auto& entry) {
        if (entry.first == image.id || entry.second == mFrame) {
            return false;
        }
        LetGo(ImageHandle{entry.first});
        return true;
    });
}

void SdlPainter::SetResizing(bool resizing) {
    if (mResizing && !resizing) {
        // The window has its size again: the pictures drawn from copies set
        // their own pixels aside until the next size change.
        for (const ImageHandle image : mScaledCopies.Images()) {
            mImages.SetAside(image);
        }
    }
    mResizing = resizing;
}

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
    if (DrawOpaque(*image, draw, target, color)) {
        return;
    }
    ClearIfPending();
    std::optional<SDL_Rect> source;
    if (draw.source) {
        source = SDL_Rect{draw.source->x, draw.source->y, draw.source->width, draw.source->height};
    }
    if (SDL_Texture* texture = mImages.Texture(draw.image)) {
        CopyTinted(texture, source ? &*source : nullptr, target, draw.rotationDegrees, color);
    }
}

void SdlPainter::FillRect(const RectDraw& draw) {
    const SDL_Color color = ToSdlColor(draw.color);
    if (color.a == 0 || !(draw.size.x > 0.0f) || !(draw.size.y > 0.0f)) {
        return;
    }
    ClearIfPending();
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
    ClearIfPending();
    // Whole pixels: glyphs rendered for the pixel grid stay crisp.
    const SDL_FRect target{std::round(draw.topLeft.x), std::round(draw.topLeft.y),
                           static_cast<float>(run->size.width), static_cast<float>(run->size.height)};
    CopyTinted(run->texture.get(), nullptr, target, 0.0, color);
}

void SdlPainter::SetClip(const std::optional<PixelRect>& clip) {
    ClearIfPending();
    mClip = clip;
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
    // A group's first draw lands on a transparent image: copying it is what
    // blending it would give there, and keeps its edges' alpha unmultiplied.
    const bool replace = mFirstInGroup && color.r == 255 && color.g == 255 && color.b == 255 &&
                         color.a == 255 && degrees == 0.0;
    mFirstInGroup = false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (replace) {
        SDL_GetTextureBlendMode(texture, &mode);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (degrees == 0.0) {
        SDL_RenderCopyF(mRenderer, texture, source, &target);
    } else {
        SDL_RenderCopyExF(mRenderer, texture, source, &target, degrees, nullptr, SDL_FLIP_NONE);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    if (replace) {
        SDL_SetTextureBlendMode(texture, mode);
    }
}

}  // namespace platform
