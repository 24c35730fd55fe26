#include "platform/sdl/SdlGroups.h"

#include <string>

#include "common/core/LogSink.h"

namespace platform {

namespace {

std::int64_t Area(PixelSize size) {
    return static_cast<std::int64_t>(size.width) * size.height;
}

}  // namespace

GroupState SdlGroups::Begin(std::uint64_t key, std::uint64_t revision, PixelSize size, PixelPoint anchor) {
    auto found = mGroups.find(key);
    if (found != mGroups.end()) {
        Group& group = found->second;
        if (group.texture && group.revision == revision && group.size == size) {
            group.lastUsed = mFrame;
            // A moving group keeps the sub-pixel offset it was composed at;
            // once it rests at another one it is composed again, so that a
            // card at rest shows exactly its parts' pixels.
            const bool resting = group.requestedAnchor.x == anchor.x && group.requestedAnchor.y == anchor.y;
            const bool same = group.anchor.x == anchor.x && group.anchor.y == anchor.y;
            group.requestedAnchor = anchor;
            if (same || !resting) {
                return GroupState::Ready;
            }
        }
        // A size that differs from the last frame's is in motion (a card
        // growing into the hand): composing it every frame would cost more than
        // the parts, so they are drawn until the size holds.
        if (group.texture && !(group.size == size) && !(group.requested == size)) {
            group.requested = size;
            group.lastUsed = mFrame;
            return GroupState::Unavailable;
        }
    }
    if (found == mGroups.end() || !(found->second.size == size) || !found->second.texture) {
        if (found != mGroups.end()) {
            Drop(found);
        }
        if (!MakeRoom(Area(size), key)) {
            return GroupState::Unavailable;
        }
        // The software renderer turns an image by walking its pixels along the
        // turned rows, a cache line per pixel or so: from a card last read a
        // frame ago that walk waits on memory for most of its time. Drawn from
        // a part of a larger image, the renderer first copies that part, row
        // by row, into a buffer of its own and turns from there, where the
        // pixels are in cache: 52 spinning cards draw in 9 ms instead of 16 at
        // 1920 x 1080, with the same pixels. The spare row makes every draw
        // one of a part.
        TexturePtr texture(SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                             size.width, size.height + (mSpareRow ? 1 : 0)));
        if (!texture) {
            Game::LogSink::Write(
                Game::LogLevel::Warning,
                std::string("SdlGroups: no group image, drawing the parts: ") + SDL_GetError());
            return GroupState::Unavailable;
        }
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        Group& group = mGroups[key];
        group.texture = std::move(texture);
        group.size = size;
        mPixels += Area(size);
        found = mGroups.find(key);
    }
    Group& group = found->second;
    group.revision = revision;
    group.requested = size;
    group.anchor = anchor;
    group.requestedAnchor = anchor;
    group.drawn = false;
    group.lastUsed = mFrame;
    mOuterTarget = SDL_GetRenderTarget(mRenderer);
    SDL_SetRenderTarget(mRenderer, group.texture.get());
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
    SDL_RenderClear(mRenderer);
    return GroupState::Composing;
}

void SdlGroups::End() {
    SDL_SetRenderTarget(mRenderer, mOuterTarget);
    mOuterTarget = nullptr;
}

SDL_Texture* SdlGroups::Find(std::uint64_t key, PixelPoint& anchor, SDL_Rect& area) const {
    const auto found = mGroups.find(key);
    if (found == mGroups.end()) {
        return nullptr;
    }
    anchor = found->second.anchor;
    area = SDL_Rect{0, 0, found->second.size.width, found->second.size.height};
    return found->second.texture.get();
}

bool SdlGroups::ReadPixels(std::uint64_t key, std::vector<std::uint32_t>& pixels, PixelSize& size) const {
    const auto found = mGroups.find(key);
    if (found == mGroups.end() || !found->second.texture) {
        return false;
    }
    size = found->second.size;
    pixels.resize(static_cast<std::size_t>(Area(size)));
    SDL_Texture* outer = SDL_GetRenderTarget(mRenderer);
    const SDL_Rect area{0, 0, size.width, size.height};
    const bool read =
        SDL_SetRenderTarget(mRenderer, found->second.texture.get()) == 0 &&
        SDL_RenderReadPixels(mRenderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), size.width * 4) == 0;
    SDL_SetRenderTarget(mRenderer, outer);
    return read;
}

bool SdlGroups::NoteTurn(std::uint64_t key, float degrees) {
    const auto found = mGroups.find(key);
    if (found == mGroups.end()) {
        return false;
    }
    const bool turning = found->second.drawn && found->second.degrees != degrees;
    found->second.degrees = degrees;
    found->second.drawn = true;
    return turning;
}

void SdlGroups::EndFrame() {
    for (auto group = mGroups.begin(); group != mGroups.end();) {
        const auto next = std::next(group);
        if (mFrame - group->second.lastUsed >= UNUSED_FRAMES) {
            Drop(group);
        }
        group = next;
    }
    ++mFrame;
}

bool SdlGroups::MakeRoom(std::int64_t pixels, std::uint64_t keep) {
    while (mPixels + pixels > MAX_PIXELS) {
        auto oldest = mGroups.end();
        for (auto group = mGroups.begin(); group != mGroups.end(); ++group) {
            if (group->first != keep && group->second.lastUsed < mFrame &&
                (oldest == mGroups.end() || group->second.lastUsed < oldest->second.lastUsed)) {
                oldest = group;
            }
        }
        if (oldest == mGroups.end()) {
            return false;
        }
        Drop(oldest);
    }
    return true;
}

void SdlGroups::Drop(std::unordered_map<std::uint64_t, Group>::iterator group) {
    if (group->second.texture) {
        mPixels -= Area(group->second.size);
    }
    mGroups.erase(group);
}

}  // namespace platform
