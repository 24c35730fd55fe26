// Large opaque pictures are decoded straight into the software renderer's
// texture; the pixels must be the general loader's.
#include "platform/sdl/SdlOpaqueDecode.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

// The tests write made-up pictures into a temporary folder, send them through the opaque decoder
// and compare the result with what SDL_image and the software renderer make of the same picture.
// Noise serves where pixels must match exactly, Smooth where the scaling of a WebP may be a few
// levels off. SoftwareRenderer::Read turns a texture into ARGB words by drawing it, and
// LargestDifference brings two such readings down to one number. A refusal shows as nullptr or
// nullopt, and cut, transparent, small and missing files pin down which call refuses what. The
// limit of 4096 pixels lies below each picture written here, so only a test that passes its own
// limit meets it.
constexpr int MIN_PIXELS = 64 * 64;

// A noisy RGB picture, so that any change of a pixel shows.
SurfacePtr Noise(int width, int height) {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24)};
    // The fixed start value gives the same picture on every run, so a failure can be repeated.
    std::uint32_t state = 99;
    for (int y = 0; y < height; ++y) {
        // Rows are found through the pitch because SDL pads them to a multiple of four bytes: at
        // width 97 a row holds 291 bytes and takes 292.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width * 3; ++x) {
            // The unsigned product wraps modulo 2^32, which the generator relies on.
            state = state * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a generator repeat after short
            // cycles; the lowest one just alternates between 0 and 1.
            row[x] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return surface;
}

// A picture that changes slowly, as a felt does: red across, green down, blue in waves.
SurfacePtr Smooth(int width, int height) {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24)};
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            // Dividing by width - 1 makes the last column exactly 255: at width 180, x = 179 gives
            // 179 * 255 / 179. Width and height must therefore be at least 2.
            row[x * 3] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            row[x * 3 + 1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            // The wave stays between 68 and 188, so the cast to a byte cannot overflow.
            row[x * 3 + 2] = static_cast<std::uint8_t>(128.0 + 60.0 * std::sin(x / 9.0) * std::cos(y / 7.0));
        }
    }
    return surface;
}

bool WriteLosslessWebp(const std::string& path, SDL_Surface* rgb) {
    std::uint8_t* encoded = nullptr;
    // The pitch goes along as the stride, so padding at the end of a row is not taken for pixels.
    // The encoder returns 0 when it fails, and that becomes the false result below.
    const std::size_t size = WebPEncodeLosslessRGB(static_cast<const std::uint8_t*>(rgb->pixels), rgb->w,
                                                   rgb->h, rgb->pitch, &encoded);
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // test opens it for reading.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(size));
    // The buffer was allocated by libwebp and has to be given back through its own function.
    WebPFree(encoded);
    return size > 0;
}

// A software renderer drawing into a surface of its own.
struct SoftwareRenderer {
    // The largest part Read can bring back whole; anything beyond 200 pixels would fall outside
    // the target. The 180 x 150 pictures fit in one reading, larger ones are read in windows.
    static constexpr int SIDE = 200;
    // Declared before the renderer, so that it is destroyed after it: the renderer draws into this
    // surface as long as it lives.
    SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888)};
    // Without a target the renderer stays null, which the tests assert on before they use it.
    RendererPtr renderer{target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr};

    // The pixels of `part` of `texture`, copied 1:1 and read back.
    std::vector<std::uint32_t> Read(SDL_Texture* texture, const SDL_Rect& part) const {
        // With blending off the copy replaces what the target held, so an earlier draw cannot show
        // through and the texture's alpha does not change the colours.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect at{0, 0, part.w, part.h};
        SDL_RenderCopy(renderer.get(), texture, &part, &at);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(part.w * part.h));
        // The last argument is the length of a row in bytes: four for each ARGB8888 pixel and no
        // padding, as the vector is laid out.
        SDL_RenderReadPixels(renderer.get(), &at, SDL_PIXELFORMAT_ARGB8888, pixels.data(), part.w * 4);
        return pixels;
    }
};

// Both noise files come from one surface and both formats are lossless here, so the test can ask
// for equality to the bit.
TEST(OpaqueDecodeTest, GivesTheGeneralLoadersPixelsForOpaquePngAndWebp) {
    TempFolder folder;
    const SurfacePtr noise = Noise(96, 80);
    ASSERT_EQ(IMG_SavePNG(noise.get(), folder.File("noise.png").c_str()), 0);
    ASSERT_TRUE(WriteLosslessWebp(folder.File("noise.webp"), noise.get()));
    SoftwareRenderer software;
    ASSERT_NE(software.renderer, nullptr);

    for (const std::string& file : {folder.File("noise.png"), folder.File("noise.webp"),
                                    std::string(PELLMARA_ASSET_DIR) + "/Backgrounds/green.png"}) {
        SCOPED_TRACE(file);
        PixelSize size;
        // The decoder fills in `size`, which is then checked against the size SDL_image finds.
        const TexturePtr direct = DecodeOpaqueIntoTexture(software.renderer.get(), file, MIN_PIXELS, size);
        ASSERT_NE(direct, nullptr);
        const SurfacePtr general{IMG_Load(file.c_str())};
        ASSERT_NE(general, nullptr);
        ASSERT_EQ(size, (PixelSize{general->w, general->h}));
        const TexturePtr generalTexture{SDL_CreateTextureFromSurface(software.renderer.get(), general.get())};
        // A window of the picture at a time: its left, middle and right.
        for (const int x : {0, size.width / 2, size.width - SoftwareRenderer::SIDE}) {
            const SDL_Rect part{std::max(0, x), 0, std::min(SoftwareRenderer::SIDE, size.width),
                                std::min(SoftwareRenderer::SIDE, size.height)};
            // Whole words are compared, alpha included. As the comparison is made inside
            // EXPECT_TRUE, a failure prints the place and not two long lists of pixels.
            EXPECT_TRUE(software.Read(direct.get(), part) == software.Read(generalTexture.get(), part))
                << "at x " << part.x;
        }
    }
}

// `rgb` saved as lossless WebP strips of the given heights, one after the
// other in one file, as felts are installed.
bool WriteWebpStrips(const std::string& path, SDL_Surface* rgb, const std::vector<int>& heights) {
    std::ofstream out(path, std::ios::binary);
    int top = 0;
    for (const int height : heights) {
        std::uint8_t* encoded = nullptr;
        // Each strip is a complete WebP made from the rows starting at `top`: with heights 50, 60
        // and 40 the strips start at rows 0, 50 and 110.
        const std::size_t size = WebPEncodeLosslessRGB(
            static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::ptrdiff_t>(top) * rgb->pitch,
            rgb->w, height, rgb->pitch, &encoded);
        out.write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(size));
        // Freed before the size is looked at, so the early return does not leak it.
        WebPFree(encoded);
        if (size == 0) {
            return false;
        }
        top += height;
    }
    // The heights must add up to the whole picture, as 50 + 60 + 40 = 150 does; the stream's state
    // tells of a failed write.
    return top == rgb->h && static_cast<bool>(out);
}

// The greatest difference of any colour channel between `a` and `b`.
int LargestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Blue, green and red of an ARGB8888 word; alpha, at shift 24, is left out.
        for (const int shift : {0, 8, 16}) {
            // Both bytes become signed before the subtraction, so 3 - 5 is -2 and not a huge
            // unsigned number.
            const int difference =
                static_cast<int>((a[i] >> shift) & 0xFFu) - static_cast<int>((b[i] >> shift) & 0xFFu);
            largest = std::max(largest, std::abs(difference));
        }
    }
    // Two bytes differ by 255 at most, so 256 makes lists of unequal length fail whatever limit
    // the caller sets.
    return a.size() == b.size() ? largest : 256;
}

// Decoded straight at a smaller size, a PNG has the pixels of the renderer's
// own scaled draw (it is shrunk in the memory it was decoded into); a WebP,
// scaled by its decoder, is within a few levels of them. Neither is made
// larger than the picture.
TEST(OpaqueDecodeTest, AtASmallerSizeGivesTheRenderersScaledDraw) {
    TempFolder folder;
    const SurfacePtr noise = Noise(180, 150);
    ASSERT_EQ(IMG_SavePNG(noise.get(), folder.File("noise.png").c_str()), 0);
    ASSERT_TRUE(WriteLosslessWebp(folder.File("noise.webp"), noise.get()));
    const SurfacePtr smooth = Smooth(180, 150);
    ASSERT_EQ(IMG_SavePNG(smooth.get(), folder.File("smooth.png").c_str()), 0);
    ASSERT_TRUE(WriteLosslessWebp(folder.File("smooth.webp"), smooth.get()));
    SoftwareRenderer software;
    ASSERT_NE(software.renderer, nullptr);
    // The renderer's draw of the whole picture scaled into the frame's corner.
    const auto drawnScaled = [&software](const std::string& file, PixelSize size) {
        const SurfacePtr general{IMG_Load(file.c_str())};
        const TexturePtr whole{SDL_CreateTextureFromSurface(software.renderer.get(), general.get())};
        // Without this the texture follows SDL's render quality hint, which is nearest pixel by
        // default, and the reference would not be a filtered draw.
        SDL_SetTextureScaleMode(whole.get(), SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(whole.get(), SDL_BLENDMODE_NONE);
        SDL_RenderClear(software.renderer.get());
        const SDL_Rect at{0, 0, size.width, size.height};
        SDL_RenderCopy(software.renderer.get(), whole.get(), nullptr, &at);
        std::vector<std::uint32_t> drawn(static_cast<std::size_t>(size.width * size.height));
        // Read draws into the same corner of the same target, so the pixels are copied out before
        // this returns. That also lets the two arguments of LargestDifference be evaluated in
        // either order.
        SDL_RenderReadPixels(software.renderer.get(), &at, SDL_PIXELFORMAT_ARGB8888, drawn.data(),
                             size.width * 4);
        return drawn;
    };

    // One pixel less each way, two thirds each way, only the width reduced, only the height
    // reduced, and a strong uneven reduction. The last is 1551 pixels, fewer than MIN_PIXELS, and
    // must still be decoded: the limit counts the picture's own pixels, not those asked for.
    const PixelSize sizes[] = {{179, 149}, {120, 100}, {97, 150}, {180, 61}, {33, 47}};
    for (const PixelSize size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        const SDL_Rect at{0, 0, size.width, size.height};
        const TexturePtr png =
            DecodeOpaqueAtSize(software.renderer.get(), folder.File("noise.png"), MIN_PIXELS, size);
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(
            LargestDifference(software.Read(png.get(), at), drawnScaled(folder.File("noise.png"), size)), 0);
        const TexturePtr webp =
            DecodeOpaqueAtSize(software.renderer.get(), folder.File("smooth.webp"), MIN_PIXELS, size);
        ASSERT_NE(webp, nullptr);
        // The reference is the PNG of the same surface. Both files are lossless, so a difference
        // can only come from the scaling.
        EXPECT_LE(
            LargestDifference(software.Read(webp.get(), at), drawnScaled(folder.File("smooth.png"), size)),
            4);
    }
    // One column too many, one row too many, and no width at all. A single side that is too long
    // is enough for a refusal, even when the other fits.
    for (const PixelSize larger : {PixelSize{181, 150}, PixelSize{180, 151}, PixelSize{0, 10}}) {
        EXPECT_EQ(DecodeOpaqueAtSize(software.renderer.get(), folder.File("noise.png"), MIN_PIXELS, larger),
                  nullptr);
        EXPECT_EQ(DecodeOpaqueAtSize(software.renderer.get(), folder.File("noise.webp"), MIN_PIXELS, larger),
                  nullptr);
    }
    EXPECT_EQ(OpaqueSizeOf(folder.File("noise.png"), MIN_PIXELS), (PixelSize{180, 150}));
    EXPECT_EQ(OpaqueSizeOf(folder.File("noise.webp"), MIN_PIXELS), (PixelSize{180, 150}));
}

// A felt installed as strips is one picture: whole, the general loader's
// pixels; smaller, close to the renderer's scaled draw; cut, no picture.
TEST(OpaqueDecodeTest, AFeltInStripsIsOnePicture) {
    TempFolder folder;
    const SurfacePtr noise = Noise(180, 150);
    const SurfacePtr smooth = Smooth(180, 150);
    ASSERT_EQ(IMG_SavePNG(noise.get(), folder.File("noise.png").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(smooth.get(), folder.File("smooth.png").c_str()), 0);
    // The heights are unequal, so a decoder that took each strip for a third of the picture, or
    // mixed up their order, would put rows in the wrong place.
    ASSERT_TRUE(WriteWebpStrips(folder.File("noise.webp"), noise.get(), {50, 60, 40}));
    ASSERT_TRUE(WriteWebpStrips(folder.File("smooth.webp"), smooth.get(), {50, 60, 40}));
    SoftwareRenderer software;
    ASSERT_NE(software.renderer, nullptr);
    // The heights of the strips have to be added up: the answer is 150 and not the 50 of the first
    // strip.
    EXPECT_EQ(OpaqueSizeOf(folder.File("noise.webp"), MIN_PIXELS), (PixelSize{180, 150}));
    EXPECT_EQ(CheckOpaque(folder.File("noise.webp"), MIN_PIXELS), (PixelSize{180, 150}));

    PixelSize size;
    const TexturePtr whole =
        DecodeOpaqueIntoTexture(software.renderer.get(), folder.File("noise.webp"), MIN_PIXELS, size);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(size, (PixelSize{180, 150}));
    // The reference is read from the PNG of the same noise, since the WebP file holds three
    // pictures in a row.
    const SurfacePtr general{IMG_Load(folder.File("noise.png").c_str())};
    const TexturePtr generalTexture{SDL_CreateTextureFromSurface(software.renderer.get(), general.get())};
    const SDL_Rect all{0, 0, 180, 150};
    EXPECT_EQ(LargestDifference(software.Read(whole.get(), all), software.Read(generalTexture.get(), all)),
              0);

    const SurfacePtr smoothGeneral{IMG_Load(folder.File("smooth.png").c_str())};
    const TexturePtr smoothWhole{SDL_CreateTextureFromSurface(software.renderer.get(), smoothGeneral.get())};
    SDL_SetTextureScaleMode(smoothWhole.get(), SDL_ScaleModeLinear);
    // The strips meet at rows 50 and 110. At height 100 these become 33.3 and 73.3, at 125 they
    // are 41.7 and 91.7, at 149 they are 49.7 and 109.3, all between two rows. Height 90 puts them
    // exactly on 30 and 66.
    for (const PixelSize smaller :
         {PixelSize{120, 100}, PixelSize{150, 125}, PixelSize{97, 90}, PixelSize{180, 149}}) {
        SCOPED_TRACE(::testing::Message() << smaller.width << " x " << smaller.height);
        const TexturePtr scaled =
            DecodeOpaqueAtSize(software.renderer.get(), folder.File("smooth.webp"), MIN_PIXELS, smaller);
        ASSERT_NE(scaled, nullptr);
        const SDL_Rect at{0, 0, smaller.width, smaller.height};
        SDL_RenderClear(software.renderer.get());
        SDL_RenderCopy(software.renderer.get(), smoothWhole.get(), nullptr, &at);
        std::vector<std::uint32_t> drawn(static_cast<std::size_t>(smaller.width * smaller.height));
        SDL_RenderReadPixels(software.renderer.get(), &at, SDL_PIXELFORMAT_ARGB8888, drawn.data(),
                             smaller.width * 4);
        // Where strips meet, a strip's rows may sit up to half a row off: a few
        // levels on a felt, more on this picture's steep gradients; a strip in the
        // wrong place or order would be off by tens.
        EXPECT_LE(LargestDifference(software.Read(scaled.get(), at), drawn), 10);
    }

    // Strips decoded side by side land where one after the other put them.
    for (const PixelSize at : {PixelSize{180, 150}, PixelSize{97, 90}}) {
        SCOPED_TRACE(::testing::Message() << at.width << " x " << at.height << " on three threads");
        // The two calls differ only in the last argument, the number of threads, so unequal bytes
        // point to how the strips are shared out and not to the scaling.
        const auto alone = DecodeOpaquePicture(folder.File("noise.webp"), MIN_PIXELS, at, 1);
        const auto together = DecodeOpaquePicture(folder.File("noise.webp"), MIN_PIXELS, at, 3);
        ASSERT_TRUE(alone && together);
        // Counts four bytes for each pixel and no gap between rows: 108000 bytes for 180 x 150.
        const auto bytes = static_cast<std::size_t>(at.width * at.height * 4);
        EXPECT_EQ(std::memcmp(alone->pixels.get(), together->pixels.get(), bytes), 0);
    }

    std::ifstream in(folder.File("noise.webp"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A strip of noise takes far more than 100 bytes, so the cut hits only the pixel data of the
    // third strip; the first two strips and all three headers stay whole.
    std::ofstream(folder.File("cut.webp"), std::ios::binary) << bytes.substr(0, bytes.size() - 100);
    EXPECT_NE(OpaqueSizeOf(folder.File("cut.webp"), MIN_PIXELS), std::nullopt)
        << "still a felt by its headers";
    // Unlike the size query, the check has to go through the pixel data, and so it finds the
    // missing end.
    EXPECT_EQ(CheckOpaque(folder.File("cut.webp"), MIN_PIXELS), std::nullopt);
    EXPECT_EQ(DecodeOpaqueIntoTexture(software.renderer.get(), folder.File("cut.webp"), MIN_PIXELS, size),
              nullptr);
    EXPECT_EQ(DecodeOpaqueAtSize(software.renderer.get(), folder.File("cut.webp"), MIN_PIXELS, {90, 75}),
              nullptr);
    EXPECT_EQ(DecodeOpaquePicture(folder.File("cut.webp"), MIN_PIXELS, std::nullopt, 3), std::nullopt)
        << "one strip failing on its thread fails the picture";
}

// The asset check reads a felt to its end without holding it; a cut file fails.
TEST(OpaqueDecodeTest, ChecksAPictureToItsEnd) {
    TempFolder folder;
    const SurfacePtr noise = Noise(200, 160);
    ASSERT_EQ(IMG_SavePNG(noise.get(), folder.File("noise.png").c_str()), 0);
    ASSERT_TRUE(WriteLosslessWebp(folder.File("noise.webp"), noise.get()));
    for (const char* name : {"noise.png", "noise.webp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CheckOpaque(folder.File(name), MIN_PIXELS), (PixelSize{200, 160}));
        std::ifstream in(folder.File(name), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Half the file keeps the header but loses the end of the pixel data. The size query must
        // still answer, while the check must fail.
        std::ofstream(folder.File(std::string("cut-") + name), std::ios::binary)
            << bytes.substr(0, bytes.size() / 2);
        EXPECT_NE(OpaqueSizeOf(folder.File(std::string("cut-") + name), MIN_PIXELS), std::nullopt)
            << "its header is whole";
        EXPECT_EQ(CheckOpaque(folder.File(std::string("cut-") + name), MIN_PIXELS), std::nullopt);
    }
    // Converting from RGB gives every pixel alpha 255. The file is thus refused for having an
    // alpha channel, not for a pixel that can be seen through.
    const SurfacePtr withAlpha{SDL_ConvertSurfaceFormat(noise.get(), SDL_PIXELFORMAT_RGBA32, 0)};
    ASSERT_EQ(IMG_SavePNG(withAlpha.get(), folder.File("alpha.png").c_str()), 0);
    EXPECT_EQ(CheckOpaque(folder.File("alpha.png"), MIN_PIXELS), std::nullopt);
    EXPECT_EQ(CheckOpaque(folder.File("missing.png"), MIN_PIXELS), std::nullopt);
}

// The size query and both texture decoders are held to the same answer for each file name in the
// loop.
TEST(OpaqueDecodeTest, LeavesSmallTransparentAndOtherFilesToTheGeneralLoader) {
    TempFolder folder;
    const SurfacePtr noise = Noise(96, 80);
    ASSERT_EQ(IMG_SavePNG(noise.get(), folder.File("small.png").c_str()), 0);
    const SurfacePtr withAlpha{SDL_ConvertSurfaceFormat(noise.get(), SDL_PIXELFORMAT_RGBA32, 0)};
    ASSERT_EQ(IMG_SavePNG(withAlpha.get(), folder.File("alpha.png").c_str()), 0);
    // The name ends in .png but the content does not, so a look at the name alone would accept it.
    std::ofstream(folder.File("broken.png")) << "not a picture";
    SoftwareRenderer software;
    ASSERT_NE(software.renderer, nullptr);
    PixelSize size;
    // The picture has 7680 pixels and the limit is 7681, so being one pixel short is already too
    // small.
    EXPECT_EQ(DecodeOpaqueIntoTexture(software.renderer.get(), folder.File("small.png"), 96 * 80 + 1, size),
              nullptr);
    for (const char* name : {"alpha.png", "broken.png", "missing.png", "small.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DecodeOpaqueIntoTexture(software.renderer.get(), folder.File(name), MIN_PIXELS, size),
                  nullptr);
        EXPECT_EQ(OpaqueSizeOf(folder.File(name), MIN_PIXELS), std::nullopt);
        EXPECT_EQ(DecodeOpaqueAtSize(software.renderer.get(), folder.File(name), MIN_PIXELS, {40, 40}),
                  nullptr);
    }
    // The size query applies the same limit as the decoder above.
    EXPECT_EQ(OpaqueSizeOf(folder.File("small.png"), 96 * 80 + 1), std::nullopt);
}

}  // namespace
}  // namespace platform::testing
