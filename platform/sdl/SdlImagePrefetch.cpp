#include "platform/sdl/SdlImagePrefetch.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/sdl/SdlPngFiles.h"
#include "platform/sdl/SdlScaledCopies.h"

namespace platform {

namespace {

// The processors this process may run on (a container or `taskset` may allow
// fewer than the machine has).
int ProcessorsToRunOn() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return std::max(1, CPU_COUNT(&allowed));
    }
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Strips of one felt decoded at once: a few processors' worth, each strip's
// decoder holding about 1 MB while it runs, and one processor left to the main
// thread, which opens the window meanwhile.
int FeltThreads() {
    constexpr int MOST = 4;
    return std::clamp(ProcessorsToRunOn() - 1, 1, MOST);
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
            std::string error;  // a file that fails is loaded again by the caller, which reports why
            decoded.surface = LoadPngSurface(entry.path, error);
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
