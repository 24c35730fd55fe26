#include "platform/sdl/SdlImagePrefetch.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "SdlTestSupport.h"

namespace platform::testing {
namespace {

const SDL_Color RED{220, 20, 30, 255};
const SDL_Color BLUE{10, 40, 200, 255};

// Each image asked for is decoded once and given out once; what was not asked
// for, or cannot be decoded, is left to the caller to load and report.
TEST(ImagePrefetchTest, GivesEachDecodedImageOnceAndLeavesTheRestToTheCaller) {
    TempFolder folder;
    const std::string felt = folder.File("felt.png");
    const std::string title = folder.File("title.png");
    ASSERT_TRUE(WriteStripedPng(felt, 64, 32, {RED, BLUE}));
    ASSERT_TRUE(WriteStripedPng(title, 8, 8, {BLUE}));
    const std::string missing = folder.File("missing.png");

    SdlImagePrefetch prefetch({felt, missing, title});
    const SurfacePtr decoded = std::move(prefetch.Take(felt).surface);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->w, 64);
    EXPECT_EQ(decoded->h, 32);
    EXPECT_TRUE(Near(PixelAt(decoded.get(), 0, 0), RED, 0));
    EXPECT_TRUE(Near(PixelAt(decoded.get(), 63, 31), BLUE, 0));
    EXPECT_EQ(prefetch.Take(felt).surface, nullptr) << "given out once";
    EXPECT_EQ(prefetch.Take(missing).surface, nullptr);
    EXPECT_EQ(prefetch.Take(folder.File("never-asked.png")).surface, nullptr);
    EXPECT_FALSE(prefetch.AllTaken());
    EXPECT_NE(prefetch.Take(title).surface, nullptr);
    EXPECT_TRUE(prefetch.AllTaken());
}

// A driver whose window opened beside the decoding draws the prefetched
// picture as it draws any other; a file that failed to decode is still
// reported when it is loaded.
TEST(ImagePrefetchTest, TheDriverDrawsPrefetchedImagesAndReportsThoseThatFailed) {
    TempFolder folder;
    const std::string felt = folder.File("felt.png");
    ASSERT_TRUE(WriteStripedPng(felt, 40, 20, {RED, BLUE}));
    const std::string broken = folder.File("broken.png");
    std::ofstream(broken) << "not a picture";

    SdlDriverOptions options = SdlDriverOptions::Offscreen(40, 20);
    options.prefetchImages = {felt, broken};
    std::string error;
    auto driver = SdlDriver::Create(options, error);
    ASSERT_NE(driver, nullptr) << error;
    const ImageInfo info = driver->LoadImage(felt);
    ASSERT_TRUE(info.handle.IsValid());
    EXPECT_EQ(info.size, (PixelSize{40, 20}));
    LogCapture log;
    EXPECT_FALSE(driver->LoadImage(broken).handle.IsValid());
    EXPECT_TRUE(log.Contains("cannot load image " + broken)) << "the reason is said";

    driver->BeginFrame(Color{});
    ImageDraw draw;
    draw.image = info.handle;
    draw.centre = {20.0f, 10.0f};
    draw.size = {40.0f, 20.0f};
    driver->DrawImage(draw);
    driver->EndFrame();
    const SurfacePtr frame = driver->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Near(PixelAt(frame.get(), 5, 10), RED, 0)) << Describe(PixelAt(frame.get(), 5, 10));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 35, 10), BLUE, 0)) << Describe(PixelAt(frame.get(), 35, 10));
}

// The frame of an offscreen driver of `frame` pixels (prefetching `felt` or
// not) after drawing `felt` over its top-left `drawn` pixels.
std::vector<std::uint8_t> FeltDrawn(const std::string& felt, bool prefetched, PixelSize frame,
                                    PixelSize drawn) {
    SdlDriverOptions options = SdlDriverOptions::Offscreen(frame.width, frame.height);
    if (prefetched) {
        options.prefetchImages = {felt};
    }
    std::string error;
    auto driver = SdlDriver::Create(options, error);
    EXPECT_NE(driver, nullptr) << error;
    if (!driver) {
        return {};
    }
    driver->BeginFrame(Color{});
    ImageDraw draw;
    draw.image = driver->LoadImage(felt).handle;
    draw.centre = {static_cast<float>(drawn.width) / 2.0f, static_cast<float>(drawn.height) / 2.0f};
    draw.size = {static_cast<float>(drawn.width), static_cast<float>(drawn.height)};
    driver->DrawImage(draw);
    driver->EndFrame();
    const SDL_Surface* pixels = driver->OffscreenSurface();
    const auto* bytes = static_cast<const std::uint8_t*>(pixels->pixels);
    return {bytes, bytes + pixels->pitch * pixels->h};
}

// For the software renderer a felt comes from the worker already at the
// frame's size, with the pixels of a felt decoded and scaled on the spot;
// drawn at another size after all, it is decoded again.
TEST(ImagePrefetchTest, AFeltComesAtTheFramesSizeForTheSoftwareRenderer) {
    TempFolder folder;
    const std::string felt = folder.File("felt.png");
    {
        // Opaque, and busy enough that any other scaling shows.
        SurfacePtr noisy{SDL_CreateRGBSurfaceWithFormat(0, 800, 400, 24, SDL_PIXELFORMAT_RGB24)};
        ASSERT_NE(noisy, nullptr);
        std::uint32_t state = 7;
        for (int y = 0; y < noisy->h; ++y) {
            auto* row = static_cast<std::uint8_t*>(noisy->pixels) + y * noisy->pitch;
            for (int x = 0; x < noisy->w * 3; ++x) {
                state = state * 1664525u + 1013904223u;
                row[x] = static_cast<std::uint8_t>(state >> 24);
            }
        }
        ASSERT_EQ(IMG_SavePNG(noisy.get(), felt.c_str()), 0);
    }
    {
        SdlImagePrefetch prefetch({felt}, PixelSize{300, 150});
        const SdlImagePrefetch::Decoded decoded = prefetch.Take(felt);
        EXPECT_EQ(decoded.surface, nullptr);
        ASSERT_TRUE(decoded.felt.has_value());
        EXPECT_EQ(decoded.felt->size, (PixelSize{300, 150}));
        EXPECT_EQ(decoded.felt->fullSize, (PixelSize{800, 400}));
    }
    const PixelSize frame{300, 150};
    for (const PixelSize drawn : {frame, PixelSize{250, 120}, PixelSize{800, 400}}) {
        SCOPED_TRACE(::testing::Message() << drawn.width << " x " << drawn.height);
        EXPECT_TRUE(FeltDrawn(felt, true, frame, drawn) == FeltDrawn(felt, false, frame, drawn));
    }
}

}  // namespace
}  // namespace platform::testing
