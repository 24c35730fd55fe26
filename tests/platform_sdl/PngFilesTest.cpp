// The game's own PNG reader and writer, held to SDL_image as the reference: the
// same pixels for every kind of PNG the pictures come as, and a reason for a
// file that is not one.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/sdl/SdlPngFiles.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

// Small pictures are built in memory and pass through a file in one direction at a time: written
// by SDL_image and read by LoadPngSurface, or written by SavePngSurface and read by SDL_image.
// This way a mistake in the reader cannot be hidden by the same mistake in the writer. The
// parameterised tests run once for each Kind, which brings a function that makes the picture and
// says whether the loaded surface must have alpha. The other tests check that a failure gives no
// result and leaves a reason in the error text.
constexpr int WIDTH = 7;
// At width 7 an RGB row has 21 bytes, which SDL pads to 24, so a mix-up of row length and pitch
// shows in the pixels.
constexpr int HEIGHT = 5;

// Every pixel different, alpha included where the format has it.
SurfacePtr Gradient(Uint32 format) {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32)};
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // 7 * y is at most 28, less than one step of x, so no two pixels share a value; the
            // largest is 6 * 30 + 4 * 7 = 208. Alpha runs from 40 to 160, so no pixel is fully
            // clear or fully opaque.
            const auto value = static_cast<Uint8>(x * 30 + y * 7);
            const Uint32 pixel = SDL_MapRGBA(surface->format, value, static_cast<Uint8>(255 - value),
                                             static_cast<Uint8>(y * 50), static_cast<Uint8>(40 + x * 20));
            std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, &pixel, 4);
        }
    }
    // A format without alpha, such as RGB24, drops the alpha here and keeps the colours.
    return SurfacePtr{SDL_ConvertSurfaceFormat(surface.get(), format, 0)};
}

// Four colours as an 8-bit palette picture.
SurfacePtr Paletted() {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 8, SDL_PIXELFORMAT_INDEX8)};
    const SDL_Color colors[] = {
        {200, 10, 10, 255}, {10, 200, 10, 255}, {10, 10, 200, 255}, {90, 90, 90, 255}};
    // Only the first four palette entries are set, and the pixels below use only the indices 0 to
    // 3.
    SDL_SetPaletteColors(surface->format->palette, colors, 0, 4);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x] = static_cast<Uint8>((x + y) % 4);
        }
    }
    return surface;
}

// Both surfaces are brought to RGBA32 first, so palette, RGB and ARGB pictures are compared by
// colour and not by memory layout. A failed ASSERT leaves this function only, not the test that
// called it.
void ExpectSamePixels(SDL_Surface* actual, SDL_Surface* expected) {
    ASSERT_NE(actual, nullptr);
    ASSERT_NE(expected, nullptr);
    const SurfacePtr a{SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_RGBA32, 0)};
    const SurfacePtr b{SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_RGBA32, 0)};
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            ASSERT_TRUE(Near(PixelAt(a.get(), x, y), PixelAt(b.get(), x, y), 0))
                << "at (" << x << ", " << y << "): " << Describe(PixelAt(a.get(), x, y)) << " instead of "
                << Describe(PixelAt(b.get(), x, y));
        }
    }
}

struct Kind {
    const char* name;
    // A plain function pointer, so the lambdas in the list of kinds must not capture anything.
    SurfacePtr (*make)();
    bool alpha;
};

class PngFilesTest : public ::testing::TestWithParam<Kind> {
protected:
    TempFolder folder;
};

TEST_P(PngFilesTest, ReadsThePixelsTheReferenceReaderReads) {
    const SurfacePtr picture = GetParam().make();
    const std::string path = folder.File("picture.png");
    ASSERT_EQ(IMG_SavePNG(picture.get(), path.c_str()), 0) << IMG_GetError();

    std::string error;
    const SurfacePtr loaded = LoadPngSurface(path, error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(loaded->format->format), GetParam().alpha)
        << "a file without alpha is drawn without blending";
    const SurfacePtr reference{IMG_Load(path.c_str())};
    ExpectSamePixels(loaded.get(), reference.get());
}

TEST_P(PngFilesTest, WritesWhatTheReferenceReaderReadsBack) {
    const SurfacePtr picture = GetParam().make();
    const std::string path = folder.File("written.png");
    std::string error;
    ASSERT_TRUE(SavePngSurface(picture.get(), path, error)) << error;

    const SurfacePtr loaded{IMG_Load(path.c_str())};
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(loaded->format->format), GetParam().alpha);
    // The reference is the picture in memory itself, so the colours must survive the whole way
    // through the file.
    ExpectSamePixels(loaded.get(), picture.get());
}

// The last argument turns the kind's name into the end of the test's name; gtest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngFilesTest,
    ::testing::Values(Kind{"Rgba", [] { return Gradient(SDL_PIXELFORMAT_ARGB8888); }, true},
                      Kind{"Rgb", [] { return Gradient(SDL_PIXELFORMAT_RGB24); }, false},
                      Kind{"Palette", [] { return Paletted(); }, false}),
    [](const ::testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

TEST(PngFilesReadTest, AFileThatIsNotAPngGivesNoPictureAndAReason) {
    TempFolder folder;
    const std::string text = folder.File("text.png");
    std::ofstream(text) << "not a picture";
    const SurfacePtr good = Gradient(SDL_PIXELFORMAT_ARGB8888);
    const std::string cut = folder.File("cut.png");
    ASSERT_EQ(IMG_SavePNG(good.get(), cut.c_str()), 0);
    // The closing IEND chunk is 12 bytes long, so cutting 20 also takes the end of the chunk
    // before it. The file still begins as a proper PNG.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 20);

    for (const std::string& path : {folder.File("missing.png"), text, cut}) {
        // A new string for each path, so the reason given for one file cannot pass for that of the
        // next.
        std::string error;
        EXPECT_EQ(LoadPngSurface(path, error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST(PngFilesWriteTest, AFolderThatIsNotThereIsSaid) {
    TempFolder folder;
    const SurfacePtr picture = Gradient(SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    // The folder "none" was not made, and the writer must fail rather than make it.
    EXPECT_FALSE(SavePngSurface(picture.get(), folder.File("none/picture.png"), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform::testing
