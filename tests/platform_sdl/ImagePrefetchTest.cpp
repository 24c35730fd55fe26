#include "platform/sdl/SdlImagePrefetch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
    const SurfacePtr decoded = prefetch.Take(felt);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->w, 64);
    EXPECT_EQ(decoded->h, 32);
    EXPECT_TRUE(Near(PixelAt(decoded.get(), 0, 0), RED, 0));
    EXPECT_TRUE(Near(PixelAt(decoded.get(), 63, 31), BLUE, 0));
    EXPECT_EQ(prefetch.Take(felt), nullptr) << "given out once";
    EXPECT_EQ(prefetch.Take(missing), nullptr);
    EXPECT_EQ(prefetch.Take(folder.File("never-asked.png")), nullptr);
    EXPECT_FALSE(prefetch.AllTaken());
    EXPECT_NE(prefetch.Take(title), nullptr);
    EXPECT_TRUE(prefetch.AllTaken());
}

// A backend whose window opened beside the decoding draws the prefetched
// picture as it draws any other; a file that failed to decode is still
// reported when it is loaded.
TEST(ImagePrefetchTest, TheBackendDrawsPrefetchedImagesAndReportsThoseThatFailed) {
    TempFolder folder;
    const std::string felt = folder.File("felt.png");
    ASSERT_TRUE(WriteStripedPng(felt, 40, 20, {RED, BLUE}));
    const std::string broken = folder.File("broken.png");
    std::ofstream(broken) << "not a picture";

    SdlBackendOptions options = SdlBackendOptions::Offscreen(40, 20);
    options.prefetchImages = {felt, broken};
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    ASSERT_NE(backend, nullptr) << error;
    const ImageInfo info = backend->LoadImage(felt);
    ASSERT_TRUE(info.handle.IsValid());
    EXPECT_EQ(info.size, (PixelSize{40, 20}));
    LogCapture log;
    EXPECT_FALSE(backend->LoadImage(broken).handle.IsValid());
    EXPECT_TRUE(log.Contains("cannot load image " + broken)) << "the reason is said";

    backend->BeginFrame(Color{});
    ImageDraw draw;
    draw.image = info.handle;
    draw.centre = {20.0f, 10.0f};
    draw.size = {40.0f, 20.0f};
    backend->DrawImage(draw);
    backend->EndFrame();
    const SurfacePtr frame = backend->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Near(PixelAt(frame.get(), 5, 10), RED, 0)) << Describe(PixelAt(frame.get(), 5, 10));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 35, 10), BLUE, 0)) << Describe(PixelAt(frame.get(), 35, 10));
}

}  // namespace
}  // namespace platform::testing
