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
    std::vector<std::uint8_t> Draw(SdlBackend& backend, const std::string& file, float at, float size) {
        const ImageInfo image = backend.LoadImage(folder.File(file));
        EXPECT_TRUE(image.handle.IsValid());
        backend.BeginFrame(Color::FromBytes(0, 0, 255));
        ImageDraw draw;
        draw.image = image.handle;
        draw.centre = {at + size * 0.5f, at + size * 0.5f};
        draw.size = {size, size};
        backend.DrawImage(draw);
        backend.EndFrame();
        SDL_Surface* frame = backend.OffscreenSurface();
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
    auto backend = CreateOffscreen(FRAME, FRAME);
    auto blended = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(backend, nullptr);
    ASSERT_NE(blended, nullptr);
    const ImageHandle felt = backend->LoadImage(folder.File("opaque.png")).handle;
    Draw(*backend, "opaque.png", 0.0f, 100.0f);
    ASSERT_NE(backend->Images().Find(felt), nullptr);
    EXPECT_EQ(backend->Images().Find(felt)->texture, nullptr) << "the copy is what is drawn";
    Draw(*backend, "small-opaque.png", 0.0f, 100.0f);
    EXPECT_NE(backend->Images().Find(backend->LoadImage(folder.File("small-opaque.png")).handle)->texture,
              nullptr)
        << "a small picture is scaled as it is drawn, it keeps its pixels";

    EXPECT_TRUE(Draw(*backend, "opaque.png", 0.0f, 600.0f) == Draw(*blended, "alpha.png", 0.0f, 600.0f))
        << "1:1, from the file read again";
    EXPECT_NE(backend->Images().Find(felt)->texture, nullptr);

    for (std::uint64_t frame = 0; frame < SdlGroups::UNUSED_FRAMES; ++frame) {
        backend->BeginFrame(Color{});
        backend->EndFrame();
    }
    EXPECT_EQ(backend->Images().Find(felt)->texture, nullptr) << "not shown for a while";
    EXPECT_TRUE(Draw(*backend, "opaque.png", 10.0f, 70.0f) == Draw(*blended, "alpha.png", 10.0f, 70.0f));
}

// After a scene change the new felt is decoded while the last one is no longer
// drawn: the last one's copy goes first, so the two never take memory together.
TEST_F(OpaqueDrawTest, ALargePictureNoLongerDrawnGoesBeforeTheNextIsDecoded) {
    ASSERT_TRUE(WriteNoisePng(folder.File("other.png"), 600, false));
    auto backend = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(backend, nullptr);
    const ImageHandle last = backend->LoadImage(folder.File("opaque.png")).handle;
    const ImageHandle next = backend->LoadImage(folder.File("other.png")).handle;
    const PixelSize frame{FRAME, FRAME};
    Draw(*backend, "opaque.png", 0.0f, 100.0f);
    Draw(*backend, "opaque.png", 0.0f, 100.0f);
    ASSERT_NE(backend->ScaledCopies().Find(last, frame), nullptr);
    Draw(*backend, "other.png", 0.0f, 100.0f);
    EXPECT_NE(backend->ScaledCopies().Find(next, frame), nullptr);
    EXPECT_EQ(backend->ScaledCopies().Find(last, frame), nullptr);
    EXPECT_EQ(backend->Images().Find(last)->texture, nullptr);

    // Both in one frame (a picture over the felt): both stay.
    backend->BeginFrame(Color{});
    for (const ImageHandle image : {next, last}) {
        ImageDraw draw;
        draw.image = image;
        draw.centre = {50.0f, 50.0f};
        draw.size = {100.0f, 100.0f};
        backend->DrawImage(draw);
    }
    backend->EndFrame();
    EXPECT_NE(backend->ScaledCopies().Find(next, frame), nullptr);
    EXPECT_NE(backend->ScaledCopies().Find(last, frame), nullptr);
}

// A felt is read when first drawn; one whose file broke meanwhile is reported
// once and not read again every frame.
TEST_F(OpaqueDrawTest, AFeltThatCannotBeReadWhenDrawnIsReportedOnce) {
    auto backend = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(backend, nullptr);
    const ImageHandle felt = backend->LoadImage(folder.File("opaque.png")).handle;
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
            const auto pixels = Draw(*backend, "opaque.png", 0.0f, size);
            EXPECT_EQ(pixels[0], 255) << "the frame's clear (blue) shows";
        }
    }
    EXPECT_EQ(log.Count("cannot load image"), 1);
}

TEST_F(OpaqueDrawTest, AFrameIsClearedUnlessAnOpaqueImageCoversItAll) {
    auto backend = CreateOffscreen(FRAME, FRAME);
    ASSERT_NE(backend, nullptr);
    Draw(*backend, "opaque.png", 0.0f, 100.0f);
    const SDL_Color covered = PixelAt(backend->OffscreenSurface(), 0, 0);
    EXPECT_FALSE(covered.r == 0 && covered.g == 0 && covered.b == 255) << "the image, not the clear colour";
    Draw(*backend, "opaque.png", 10.0f, 70.0f);
    const SDL_Color outside = PixelAt(backend->OffscreenSurface(), 2, 2);
    EXPECT_EQ(outside.b, 255);
    EXPECT_EQ(outside.r, 0) << "the part the image leaves is cleared";
    backend->BeginFrame(Color::FromBytes(0, 255, 0));
    backend->EndFrame();
    EXPECT_EQ(PixelAt(backend->OffscreenSurface(), 50, 50).g, 255) << "an empty frame is cleared too";
}

}  // namespace
}  // namespace platform::testing
