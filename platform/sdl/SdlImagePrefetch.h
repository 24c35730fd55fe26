#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlDeleters.h"
#include "platform/sdl/SdlEarlyImages.h"
#include "platform/sdl/SdlOpaqueDecode.h"

namespace platform {

// Image files decoded on worker threads while the window opens, so that the
// first scene's large pictures (the felt above all) are ready when it loads
// instead of holding back the first frame. Only decoding happens there: the
// textures are made on the renderer's thread. The felts have a worker of
// their own (a felt in strips spreads over a few more threads), so the small
// pictures are not held up behind them.
class SdlImagePrefetch final : public SdlEarlyImages {
public:
    // Starts decoding `paths`, in their order. Large opaque pictures (felts)
    // come as plain pixels, shrunk to `feltsAt` when given (the size the
    // software renderer will draw them at) and no larger.
    explicit SdlImagePrefetch(std::vector<std::string> paths,
                              std::optional<PixelSize> feltsAt = std::nullopt);
    // Waits for the workers (never stopped halfway: a picture is small work).
    ~SdlImagePrefetch() override;

    // Waits for an image that is still being decoded.
    Decoded Take(const std::string& path) override;
    bool AllTaken() override;

private:
    struct Entry {
        std::string path;
        Decoded decoded;
        bool felt = false;  // by its header
        bool done = false;
        bool taken = false;
    };
    // Sorts the files by their headers, then decodes the felts.
    void DecodeFelts();
    // Decodes the rest once they are sorted.
    void DecodeSmallPictures();
    void Store(Entry& entry, Decoded decoded);

    std::optional<PixelSize> mFeltsAt;
    std::vector<Entry> mEntries;  // fixed once the workers run
    std::mutex mMutex;
    std::condition_variable mDecoded;  // an entry is done, or all are sorted
    bool mSorted = false;
    std::thread mFeltWorker;
    std::thread mSmallWorker;
};

}  // namespace platform
