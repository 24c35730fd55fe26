// Opaque images take a faster road (no blending, large ones scaled once per
// on-screen size, no clear under a full-frame one); the pixels must be those
// of the ordinary blended draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <SDL_image.h>

#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

constexpr int FRAME = 100;

// A noisy picture (neighbouring pixels differ, so any change in filtering
// shows), saved without an alpha channel or with an opaque one.
bool WriteNoisePng(const std::string& path, int side, bool withAlpha) {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(
        0, side, side, withAlpha ? 32 : 24, withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24)};
    if (!surface) {
        return false;
    }
    std::uint32_t state = 12345;
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < side; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < side; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                state = state * 1664525u + 1013904223u;
                row[x * bytes + channel] = static_cast<std::uint8_t>(state >> 24);
            }
            if (withAlpha) {
                row[x * bytes + 3] = 255;
            }
        }
    }
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

class OpaqueDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteNoisePng(folder.File("opaque.png"), 600, false));
        ASSERT_TRUE(WriteNoisePng(folder.File("alpha.png"), 600, true));
        ASSERT_TRUE(WriteNoisePng(folder.File("small-opaque.png"), 200, false));
        ASSERT_TRUE(WriteNoisePng(folder.File("small-alpha.png"), 200, true));
    }

    // The frame after drawing `file` at `size` pixels with its top-left corner at `at`.
    std::vector<std::uint8_t> Draw(SdlDriver& driver, const std::string& file, float at, float size) {
        const ImageInfo image = driver.LoadImage(folder.File(file));
        EXPECT_TRUE(image.handle.IsValid());
        driver.BeginFrame(Color::FromBytes(0, 0, 255));
        ImageDraw draw;
        draw.image = image.handle;
        draw.centre = {at + size * 0.5f, at + size * 0.5f};
        draw.size = {size, size};
        driver.DrawImage(draw);
        driver.EndFrame();
        SDL_Surface* frame = driver.OffscreenSurface();
        const auto* pixels = static_cast<const std::uint8_t*>(frame->pixels);
        return {pixels, pixels + frame->pitch * frame->h};
    }

    TempFolder folder;
};

TEST_F(OpaqueDrawTest, AnOpaqueImageDrawsTheSamePixelsAsTheBlendedDrawAtEverySize) {
    auto fast = CreateOffscreen(FRAME, FRAME);
    auto blended = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(blended, nullptr);
    // Shrunk, shrunk again (the scaled copy is remade), 1:1 over the frame's corner, and over the whole
    // frame.
    const struct {
        float at, size;
    } cases[] = {{10.0f, 70.0f}, {5.0f, 41.0f}, {0.0f, 600.0f}, {0.0f, 100.0f}, {10.0f, 70.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at << ", size " << c.size);
        EXPECT_TRUE(Draw(*fast, "opaque.png", c.at, c.size) == Draw(*blended, "alpha.png", c.at, c.size));
        EXPECT_TRUE(Draw(*fast, "small-opaque.png", c.at, c.size) ==
                    Draw(*blended, "small-alpha.png", c.at, c.size))
            << "small";
    }
}

// A large picture drawn from its scaled copy keeps only the copy; drawn in
// another way it reads its file again, and draws the same pixels.
TEST_F(OpaqueDrawTest, ALargePictureDrawnFromItsCopySetsItsOwnPixelsAside) {
    auto driver = CreateOffscreen(FRAME, FRAME);
    auto blended = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(blended, nullptr);
    const ImageHandle felt = driver->LoadImage(folder.File("opaque.png")).handle;
    Draw(*driver, "opaque.png", 0.0f, 100.0f);
    ASSERT_NE(driver->Images().Find(felt), nullptr);
    EXPECT_EQ(driver->Images().Find(felt)->texture, nullptr) << "the copy is what is drawn";
    Draw(*driver, "small-opaque.png", 0.0f, 100.0f);
    EXPECT_NE(driver->Images().Find(driver->LoadImage(folder.File("small-opaque.png")).handle)->texture,
              nullptr)
        << "a small picture is scaled as it is drawn, it keeps its pixels";

    EXPECT_TRUE(Draw(*driver, "opaque.png", 0.0f, 600.0f) == Draw(*blended, "alpha.png", 0.0f, 600.0f))
        << "1:1, from the file read again";
    EXPECT_NE(driver->Images().Find(felt)->texture, nullptr);

    for (std::uint64_t frame = 0; frame < SdlGroups::UNUSED_FRAMES; ++frame) {
        driver->BeginFrame(Color{});
        driver->EndFrame();
    }
    EXPECT_EQ(driver->Images().Find(felt)->texture, nullptr) << "not shown for a while";
    EXPECT_TRUE(Draw(*driver, "opaque.png", 10.0f, 70.0f) == Draw(*blended, "alpha.png", 10.0f, 70.0f));
}

// After a scene change the new felt is decoded while the last one is no longer
// drawn: the last one's copy goes first, so the two never take memory together.
TEST_F(OpaqueDrawTest, ALargePictureNoLongerDrawnGoesBeforeTheNextIsDecoded) {
    ASSERT_TRUE(WriteNoisePng(folder.File("other.png"), 600, false));
    auto driver = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(driver, nullptr);
    const ImageHandle last = driver->LoadImage(folder.File("opaque.png")).handle;
    const ImageHandle next = driver->LoadImage(folder.File("other.png")).handle;
    const PixelSize frame{FRAME, FRAME};
    Draw(*driver, "opaque.png", 0.0f, 100.0f);
    Draw(*driver, "opaque.png", 0.0f, 100.0f);
    ASSERT_NE(driver->ScaledCopies().Find(last, frame), nullptr);
    Draw(*driver, "other.png", 0.0f, 100.0f);
    EXPECT_NE(driver->ScaledCopies().Find(next, frame), nullptr);
    EXPECT_EQ(driver->ScaledCopies().Find(last, frame), nullptr);
    EXPECT_EQ(driver->Images().Find(last)->texture, nullptr);

    // Both in one frame (a picture over the felt): both stay.
    driver->BeginFrame(Color{});
    for (const ImageHandle image : {next, last}) {
        ImageDraw draw;
        draw.image = image;
        draw.centre = {50.0f, 50.0f};
        draw.size = {100.0f, 100.0f};
        driver->DrawImage(draw);
    }
    driver->EndFrame();
    EXPECT_NE(driver->ScaledCopies().Find(next, frame), nullptr);
    EXPECT_NE(driver->ScaledCopies().Find(last, frame), nullptr);
}

// A felt is read when first drawn; one whose file broke meanwhile is reported
// once and not read again every frame.
TEST_F(OpaqueDrawTest, AFeltThatCannotBeReadWhenDrawnIsReportedOnce) {
    auto driver = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(driver, nullptr);
    const ImageHandle felt = driver->LoadImage(folder.File("opaque.png")).handle;
    ASSERT_TRUE(felt.IsValid());
    std::string bytes;
    {
        std::ifstream in(folder.File("opaque.png"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(folder.File("opaque.png"), std::ios::binary) << bytes.substr(0, 2000);  // the header stays
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        for (const float size : {100.0f, 600.0f}) {
            const auto pixels = Draw(*driver, "opaque.png", 0.0f, size);
            EXPECT_EQ(pixels[0], 255) << "the frame's clear (blue) shows";
        }
    }
    EXPECT_EQ(log.Count("cannot load image"), 1);
}

TEST_F(OpaqueDrawTest, AFrameIsClearedUnlessAnOpaqueImageCoversItAll) {
    auto driver = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(driver, nullptr);
    Draw(*driver, "opaque.png", 0.0f, 100.0f);
    const SDL_Color covered = PixelAt(driver->OffscreenSurface(), 0, 0);
    EXPECT_FALSE(covered.r == 0 && covered.g == 0 && covered.b == 255) << "the image, not the clear colour";
    Draw(*driver, "opaque.png", 10.0f, 70.0f);
    const SDL_Color outside = PixelAt(driver->OffscreenSurface(), 2, 2);
    EXPECT_EQ(outside.b, 255);
    EXPECT_EQ(outside.r, 0) << "the part the image leaves is cleared";
    driver->BeginFrame(Color::FromBytes(0, 255, 0));
    driver->EndFrame();
    EXPECT_EQ(PixelAt(driver->OffscreenSurface(), 50, 50).g, 255) << "an empty frame is cleared too";
}

}  // namespace
}  // namespace platform::testing
