#include "platform/sdl/SdlImagePrefetch.h"

#include <SDL_image.h>

#include <algorithm>

namespace platform {

SdlImagePrefetch::SdlImagePrefetch(std::vector<std::string> paths) {
    for (std::string& path : paths) {
        mEntries.push_back({std::move(path), nullptr, false});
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
        SurfacePtr surface{IMG_Load(entry.path.c_str())};
        const std::lock_guard lock(mMutex);
        entry.surface = std::move(surface);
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

SurfacePtr SdlImagePrefetch::Take(const std::string& path) {
    std::unique_lock lock(mMutex);
    for (Entry& entry : mEntries) {
        if (entry.path == path) {
            mDecoded.wait(lock, [&entry] { return entry.done; });
            entry.taken = true;
            return std::move(entry.surface);
        }
    }
    return nullptr;
}

}  // namespace platform
