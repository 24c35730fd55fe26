/*
 * Caches rendered text in a list ordered by last use, with a hash index from font and text to list
 * position. A hit moves its entry to the front; a miss renders, uploads and inserts one, then
 * trims from the back. The list, the index and the pixel total describe the same runs, so each
 * insertion or removal updates all three.
 */
#include "platform/sdl/SdlTextCache.h"

#include <functional>

#include "common/core/LogSink.h"

namespace platform {

namespace {

std::size_t PixelsOf(const SdlTextCache::Run& run) {
    // Each side is widened before multiplying, so the product is not computed in int.
    return static_cast<std::size_t>(run.size.width) * static_cast<std::size_t>(run.size.height);
}

}  // namespace

std::size_t SdlTextCache::KeyHash::operator()(const Key& key) const noexcept {
    const std::size_t textHash = std::hash<std::string>{}(key.text);
    // The golden-ratio constant, cut to the width of size_t (32 bits in a web build).
    constexpr auto GOLDEN = static_cast<std::size_t>(0x9e3779b97f4a7c15ULL);
    return textHash ^ (std::hash<std::uint32_t>{}(key.font) + GOLDEN + (textHash << 6) + (textHash >> 2));
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts)
    : SdlTextCache(renderer, fonts, Limits{}) {}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts, Limits limits)
    : mRenderer(renderer), mFonts(fonts), mLimits(limits) {}

// The returned pointer stays good until its run is evicted by a later miss or dropped with its
// font. Failures are not cached, so the same request is tried again next time.
const SdlTextCache::Run* SdlTextCache::Get(FontHandle font, std::string_view text) {
    Key key{font.id, std::string(text)};
    if (const auto known = mIndex.find(key); known != mIndex.end()) {
        // Splicing relinks the node without moving the entry, so the iterator held in the index
        // stays valid.
        mEntries.splice(mEntries.begin(), mEntries, known->second);
        return &known->second->run;
    }
    SurfacePtr surface = mFonts.RenderWhite(font, text);
    if (!surface) {
        return nullptr;
    }
    TexturePtr texture{SDL_CreateTextureFromSurface(mRenderer, surface.get())};
    if (!texture) {
        Game::LogSink::Write(Game::LogLevel::Warning,
                             std::string("SdlTextCache: cannot make a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    mEntries.push_front({std::move(key), {std::move(texture), {surface->w, surface->h}}});
    // The local key has been moved from, so the index copies the one now in the entry.
    mIndex.emplace(mEntries.front().key, mEntries.begin());
    mPixels += PixelsOf(mEntries.front().run);
    EvictBeyondLimits();
    return &mEntries.front().run;
}

void SdlTextCache::DropFont(FontHandle font) {
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->key.font != font.id) {
            ++it;
            continue;
        }
        mPixels -= PixelsOf(it->run);
        // The index goes first because the key it is looked up by lives in the list entry.
        mIndex.erase(it->key);
        it = mEntries.erase(it);
    }
}

bool SdlTextCache::Contains(FontHandle font, std::string_view text) const {
    return mIndex.contains(Key{font.id, std::string(text)});
}

// With the default limits, a 513th run pushes out the one unused for longest; one large run can
// push out several.
void SdlTextCache::EvictBeyondLimits() {
    // The newest run always stays, even when it alone is over the pixel bound.
    while (mEntries.size() > 1 && (mEntries.size() > mLimits.maxRuns || mPixels > mLimits.maxPixels)) {
        mPixels -= PixelsOf(mEntries.back().run);
        mIndex.erase(mEntries.back().key);
        mEntries.pop_back();
    }
}

}  // namespace platform
