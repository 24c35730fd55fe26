#include "platform/sdl/SdlImagePrefetch.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/sdl/SdlScaledCopies.h"

namespace platform {

SdlImagePrefetch::SdlImagePrefetch(std::vector<std::string> paths, std::optional<PixelSize> feltsAt)
    : mFeltsAt(feltsAt) {
    for (std::string& path : paths) {
        mEntries.push_back({std::move(path), {}, false});
    }
    if (!mEntries.empty()) {
        mWorker = std::thread([this] { DecodeAll(); });
    }
}

SdlImagePrefetch::~SdlImagePrefetch() {
    if (mWorker.joinable()) {
        mWorker.join();
    }
}

void SdlImagePrefetch::DecodeAll() {
    for (Entry& entry : mEntries) {
        Decoded decoded;
        decoded.felt = DecodeOpaquePicture(entry.path, SdlScaledCopies::MIN_PIXELS, mFeltsAt);
        // A felt that failed is left to the caller, which reports it.
        if (!decoded.felt && !OpaqueSizeOf(entry.path, SdlScaledCopies::MIN_PIXELS)) {
            decoded.surface.reset(IMG_Load(entry.path.c_str()));
        }
        const std::lock_guard lock(mMutex);
        entry.decoded = std::move(decoded);
        entry.done = true;
        mDecoded.notify_all();
    }
    // SDL keeps per-thread state (its error text) that only its own threads free.
    SDL_TLSCleanup();
}

bool SdlImagePrefetch::AllTaken() {
    const std::lock_guard lock(mMutex);
    return std::all_of(mEntries.begin(), mEntries.end(), [](const Entry& entry) { return entry.taken; });
}

SdlImagePrefetch::Decoded SdlImagePrefetch::Take(const std::string& path) {
    std::unique_lock lock(mMutex);
    for (Entry& entry : mEntries) {
        if (entry.path == path) {
            mDecoded.wait(lock, [&entry] { return entry.done; });
            entry.taken = true;
            return std::move(entry.decoded);
        }
    }
    return {};
}

}  // namespace platform
