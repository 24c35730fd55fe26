#include "platform/sdl/SdlImagePrefetch.h"

#include <SDL_image.h>

#include <algorithm>
#include <thread>

#include "platform/sdl/SdlScaledCopies.h"

namespace platform {

namespace {

// Strips of one felt decoded at once: a few cores' worth, each strip's decoder
// holding about 1 MB while it runs.
int FeltThreads() {
    constexpr unsigned MOST = 4;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, MOST));
}

}  // namespace

SdlImagePrefetch::SdlImagePrefetch(std::vector<std::string> paths, std::optional<PixelSize> feltsAt)
    : mFeltsAt(feltsAt) {
    for (std::string& path : paths) {
        mEntries.push_back({std::move(path), {}});
    }
    if (!mEntries.empty()) {
        mFeltWorker = std::thread([this] { DecodeFelts(); });
        mSmallWorker = std::thread([this] { DecodeSmallPictures(); });
    }
}

SdlImagePrefetch::~SdlImagePrefetch() {
    for (std::thread* worker : {&mFeltWorker, &mSmallWorker}) {
        if (worker->joinable()) {
            worker->join();
        }
    }
}

void SdlImagePrefetch::Store(Entry& entry, Decoded decoded) {
    const std::lock_guard lock(mMutex);
    entry.decoded = std::move(decoded);
    entry.done = true;
    mDecoded.notify_all();
}

void SdlImagePrefetch::DecodeFelts() {
    // Only this worker writes `felt`, and only until mSorted is set.
    for (Entry& entry : mEntries) {
        entry.felt = OpaqueSizeOf(entry.path, SdlScaledCopies::MIN_PIXELS).has_value();
    }
    {
        const std::lock_guard lock(mMutex);
        mSorted = true;
        mDecoded.notify_all();
    }
    for (Entry& entry : mEntries) {
        if (entry.felt) {
            // A felt that failed is left to the caller, which reports it.
            Decoded decoded;
            decoded.felt =
                DecodeOpaquePicture(entry.path, SdlScaledCopies::MIN_PIXELS, mFeltsAt, FeltThreads());
            Store(entry, std::move(decoded));
        }
    }
    // SDL keeps per-thread state (its error text) that only its own threads free.
    SDL_TLSCleanup();
}

void SdlImagePrefetch::DecodeSmallPictures() {
    {
        std::unique_lock lock(mMutex);
        mDecoded.wait(lock, [this] { return mSorted; });
    }
    for (Entry& entry : mEntries) {
        if (!entry.felt) {
            Decoded decoded;
            decoded.surface.reset(IMG_Load(entry.path.c_str()));
            Store(entry, std::move(decoded));
        }
    }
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
