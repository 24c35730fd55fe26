#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlGroups.h"
#include "platform/sdl/SdlImages.h"
#include "platform/sdl/SdlScaledCopies.h"
#include "platform/sdl/SdlTextCache.h"

namespace platform {

// Turns the contract's draw commands into SDL render calls. Invalid handles
// and invisible draws do nothing.
class SdlPainter {
public:
    // `frameSurface` answers the surface a software renderer draws a frame
    // into (its window's framebuffer, or the offscreen surface); null where
    // there is none, as on a GPU.
    SdlPainter(SDL_Renderer* renderer, SdlImages& images, SdlTextCache& texts,
               std::function<SDL_Surface*()> frameSurface = {});

    // A frame of `size` pixels starts; it is cleared to `clear` before its first
    // draw, unless that draw is an opaque image over the whole frame.
    void BeginFrame(const Color& clear, PixelSize size);
    // The frame's draws are done (an empty frame is cleared now).
    void EndFrame();

    void DrawImage(const ImageDraw& draw);
    void FillRect(const RectDraw& draw);
    void DrawText(const TextDraw& draw);
    void SetClip(const std::optional<PixelRect>& clip);

    // Composed groups (see Driver::BeginGroup).
    GroupState BeginGroup(std::uint64_t key, std::uint64_t revision, PixelSize size, PixelPoint anchor);
    void EndGroup();
    void DrawGroup(const GroupDraw& draw);
    const SdlGroups& Groups() const { return mGroups; }
    const SdlScaledCopies& ScaledCopies() const { return mScaledCopies; }
    // Whether the frame just drawn turned a spinning group unsmoothed: drawn
    // once more where it rests, it is smoothed (see Driver::WantsRedraw).
    bool DrewUnsmoothed() const { return mDrewUnsmoothed; }
    // While the window is being resized, large pictures keep their own pixels
    // to make a copy at each new size; once it ends they set them aside.
    void SetResizing(bool resizing);

private:
    void ClearIfPending();
    // A turned group drawn by SdlTurnedCopy into the frame's surface; false
    // when that cannot be (a GPU, a group inside a group's image).
    bool DrawTurnedGroup(std::uint64_t key, const SDL_FRect& target, const SDL_FPoint& pivot, double degrees,
                         SDL_Color color, bool smooth);
    // An opaque image drawn whole, untinted, unturned and unclipped at whole
    // pixels: copied without blending, from a copy scaled once when it is large.
    bool DrawOpaque(const SdlImages::Image& image, const ImageDraw& draw, const SDL_FRect& target,
                    SDL_Color color);
    // The copy of a large opaque picture at `size`, made (from its pixels,
    // which are then set aside) when there is none; null when none can be made.
    // A large picture's pixels and copy go; it is read again when drawn.
    void LetGo(ImageHandle image);
    // Lets go of the large pictures not drawn yet in this frame, but `image`.
    void MakeRoomFor(ImageHandle image);
    SDL_Texture* ScaledCopy(ImageHandle image, PixelSize imageSize, PixelSize size);
    // Copies `texture` tinted by `color`, then puts the texture's own colour back.
    void CopyTinted(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double degrees,
                    SDL_Color color);

    SDL_Renderer* mRenderer;
    SdlImages& mImages;
    SdlTextCache& mTexts;
    SdlScaledCopies mScaledCopies;
    SdlGroups mGroups;
    std::function<SDL_Surface*()> mFrameSurface;
    std::vector<std::uint32_t> mTurnedPixels;  // the group being turned, read from its image
    PixelSize mFrameSize;
    std::optional<Color> mPendingClear;
    std::optional<PixelRect> mClip;
    // While a group is composed: the frame's size and clip to put back, and
    // whether the next draw is its first (which replaces, not blends).
    PixelSize mOuterSize;
    std::optional<PixelRect> mOuterClip;
    bool mFirstInGroup = false;
    bool mDrewUnsmoothed = false;
    // Only the software renderer pays for scaling a large picture every frame;
    // a GPU scales it for nothing, and a copy would be one more texture.
    bool mScalesOnce = false;
    bool mResizing = false;
    std::uint64_t mFrame = 0;                                // frames ended
    std::map<std::uint32_t, std::uint64_t> mLargeLastDrawn;  // large opaque pictures by handle id
};

}  // namespace platform
