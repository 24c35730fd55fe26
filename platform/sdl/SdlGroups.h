#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlDeleters.h"

namespace platform {

// The images of composed groups (the card faces), each kept at the pixel size
// it is drawn at and made anew when its drawing or that size changes. Memory
// is bounded: a group unused for a while is dropped, and past the budget the
// least recently drawn ones make room or, when all are on screen, the group
// is drawn from its parts.
class SdlGroups {
public:
    // ARGB pixels kept at most (24 MB): 52 card faces at 2560 x 1440 fit.
    static constexpr std::int64_t MAX_PIXELS = 6 * 1024 * 1024;
    // A group not drawn in this many frames is dropped.
    static constexpr std::uint64_t UNUSED_FRAMES = 120;

    // `spareRow`: each image gets one transparent row below the group that
    // is never drawn (see Find).
    SdlGroups(SDL_Renderer* renderer, bool spareRow) : mRenderer(renderer), mSpareRow(spareRow) {}

    // See Driver::BeginGroup. On Composing the renderer draws into the
    // group's cleared image until End.
    GroupState Begin(std::uint64_t key, std::uint64_t revision, PixelSize size, PixelPoint anchor);
    // Puts back the target that was current at Begin.
    void End();
    // The group's current image, its anchor and the part of the image the
    // group covers (the whole image but a spare row); null when there is none.
    SDL_Texture* Find(std::uint64_t key, PixelPoint& anchor, SDL_Rect& area) const;
    // Reads the group's image (but its spare row) into `pixels` as ARGB8888,
    // `size` to match; the renderer's target is the same again afterwards.
    // False when there is no image.
    bool ReadPixels(std::uint64_t key, std::vector<std::uint32_t>& pixels, PixelSize& size) const;
    // Notes the turn the group is drawn at; true when it differs from the
    // last frame's (the group is spinning); false on its first draw.
    bool NoteTurn(std::uint64_t key, float degrees);
    // A frame was presented: drops the groups unused for too long.
    void EndFrame();

    std::int64_t PixelsKept() const { return mPixels; }
    std::size_t Count() const { return mGroups.size(); }

private:
    struct Group {
        std::uint64_t revision = 0;
        PixelSize size;              // of the image
        PixelSize requested;         // the size asked for last
        PixelPoint anchor;           // of the image
        PixelPoint requestedAnchor;  // the anchor asked for last
        float degrees = 0.0f;        // the turn drawn at last
        bool drawn = false;          // since it was composed
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
    };
    // Drops least recently drawn groups, none drawn this frame, until
    // `pixels` more fit; false when they cannot.
    bool MakeRoom(std::int64_t pixels, std::uint64_t keep);
    void Drop(std::unordered_map<std::uint64_t, Group>::iterator group);

    SDL_Renderer* mRenderer;
    bool mSpareRow;
    std::unordered_map<std::uint64_t, Group> mGroups;
    std::int64_t mPixels = 0;
    std::uint64_t mFrame = 1;
    SDL_Texture* mOuterTarget = nullptr;
};

}  // namespace platform
