// A turned picture drawn by SdlTurnedCopy shows what SDL's software renderer
// shows for the same SDL_RenderCopyExF: the same pixels up to the rounding of
// the blend and a pixel's difference along the picture's edge, at any turn,
// sampled nearest or smoothly, tinted or faded, and nothing beyond the clip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/SdlDeleters.h"
#include "platform/sdl/SdlTurnedCopy.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

// The card turned about its centre always fits the frame. Its centre lies at about (155.8, 147.6)
// and its half diagonal is about 97, so it spans roughly 59 to 253 across and 50 to 245 down.
constexpr int FRAME_W = 320;
constexpr int FRAME_H = 300;
constexpr int CARD_W = 121;
constexpr int CARD_H = 152;

// A card's face: stripes and a mark, a half-transparent band, cut corners.
std::vector<std::uint32_t> CardPixels() {
    // Rows are packed with no padding, so a row takes CARD_W * 4 = 484 bytes, the pitch DrawnBySdl
    // hands to SDL. Each pixel is ARGB, and the rules below run in order, a later one replacing
    // what an earlier one chose.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(CARD_W * CARD_H));
    for (int y = 0; y < CARD_H; ++y) {
        for (int x = 0; x < CARD_W; ++x) {
            std::uint32_t pixel = ((x / 8) % 2 == 0) ? 0xFFF8F4E8u : 0xFFE0DACCu;
            if (x > 20 && x < 50 && y > 30 && y < 70) {
                pixel = 0xFFC01818u;
            }
            // Alpha 0x80 is 128 of 255, so rows 111 to 119 let about half of the felt through and
            // exercise the blend, not just the copy.
            if (y > 110 && y < 120) {
                pixel = 0x80204080u;
            }
            // Distances to the nearest side make one test serve all four corners. In row 0 the
            // pixels x = 0 to 5 are cut, in row 5 only x = 0, which makes a triangle of 21 clear
            // pixels.
            const int cornerX = std::min(x, CARD_W - 1 - x);
            const int cornerY = std::min(y, CARD_H - 1 - y);
            if (cornerX + cornerY < 6) {
                pixel = 0x00000000u;
            }
            pixels[static_cast<std::size_t>(y * CARD_W + x)] = pixel;
        }
    }
    return pixels;
}

// An opaque background that varies in both directions: green runs from 40 to 89 across and blue
// from 0 to 89 down. A flat colour would hide a blend that read the wrong background pixel. Each
// call paints the same pixels, so separately made frames can be compared.
SurfacePtr Felt() {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, FRAME_W, FRAME_H, 32, SDL_PIXELFORMAT_ARGB8888)};
    for (int y = 0; y < FRAME_H; ++y) {
        // Rows are found through the pitch, in bytes, because a surface may pad its rows beyond
        // the width.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < FRAME_W; ++x) {
            row[x] = 0xFF000000u | (static_cast<std::uint32_t>(40 + x % 50) << 8) |
                     static_cast<std::uint32_t>(y % 90);
        }
    }
    return surface;
}

// The software renderer's own draw of the same thing.
SurfacePtr DrawnBySdl(const std::vector<std::uint32_t>& card, const TurnedDraw& draw) {
    // The renderer draws straight into this surface, so the surface must outlive it. The locals
    // are declared in that order: the texture is destroyed first, then its renderer, while the
    // frame goes to the caller.
    SurfacePtr frame = Felt();
    RendererPtr renderer{SDL_CreateSoftwareRenderer(frame.get())};
    TexturePtr texture{SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         CARD_W, CARD_H)};
    SDL_UpdateTexture(texture.get(), nullptr, card.data(), CARD_W * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), draw.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(texture.get(), draw.mod.r, draw.mod.g, draw.mod.b);
    SDL_SetTextureAlphaMod(texture.get(), draw.mod.a);
    // A null source takes the whole card. The pivot counts from the target's top left corner, not
    // from the frame's.
    SDL_RenderCopyExF(renderer.get(), texture.get(), nullptr, &draw.target, draw.degrees, &draw.pivot,
                      SDL_FLIP_NONE);
    // SDL may hold the copy in a queue. Presenting carries it out, so the frame holds the card
    // before the renderer is destroyed.
    SDL_RenderPresent(renderer.get());
    return frame;
}

// Takes the same card, draw and fresh felt as DrawnBySdl but needs no renderer. The default clip
// is the whole frame, so only the clip test has to pass one.
SurfacePtr DrawnByTurnedCopy(const std::vector<std::uint32_t>& card, const TurnedDraw& draw,
                             const SDL_Rect& clip = {0, 0, FRAME_W, FRAME_H}) {
    SurfacePtr frame = Felt();
    SdlTurnedCopy::Draw(frame.get(), clip, {card.data(), CARD_W, CARD_H}, draw);
    return frame;
}

// The worst of the three colour channels, with alpha left out: (10, 20, 30) against (12, 15, 30)
// gives 5.
int LargestDifference(SDL_Color a, SDL_Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(TurnedCopyTest, DrawsWhatTheSoftwareRendererDrawsAtAnyTurn) {
    const std::vector<std::uint32_t> card = CardPixels();
    const SDL_FRect target{95.3f, 71.6f, static_cast<float>(CARD_W), static_cast<float>(CARD_H)};
    const SDL_FPoint centre{CARD_W / 2.0f, CARD_H / 2.0f};
    // Relative to the target, so this pivot sits at (105.3, 211.6) in the frame. The card's far
    // corner is about 179 pixels from it, which lets some turns push part of the card off the
    // frame.
    const SDL_FPoint corner{10.0f, 140.0f};
    const struct {
        const char* what;
        SDL_FPoint pivot;
        SDL_Color mod;
    } looks[] = {
        {"about its centre", centre, {255, 255, 255, 255}},
        {"about a corner", corner, {255, 255, 255, 255}},
        {"tinted yellow and faded", centre, {255, 230, 90, 160}},
    };
    for (const auto& look : looks) {
        // The turns reach all four quadrants, one of them through a negative angle, and 89 is
        // almost a quarter turn. With three looks and two samplings that makes 42 pairs of
        // pictures.
        for (const double degrees : {3.5, 33.0, 89.0, 147.25, 212.0, 301.0, -17.0}) {
            for (const bool smooth : {false, true}) {
                SCOPED_TRACE(std::string(look.what) + " at " + std::to_string(degrees) +
                             (smooth ? " smoothly" : " nearest"));
                const TurnedDraw draw{target, look.pivot, degrees, look.mod, smooth};
                const SurfacePtr expected = DrawnBySdl(card, draw);
                const SurfacePtr actual = DrawnByTurnedCopy(card, draw);
                const SurfacePtr felt = Felt();
                int largest = 0;
                double total = 0.0;
                int covered = 0;
                for (int y = 0; y < FRAME_H; ++y) {
                    for (int x = 0; x < FRAME_W; ++x) {
                        const int difference =
                            LargestDifference(PixelAt(actual.get(), x, y), PixelAt(expected.get(), x, y));
                        largest = std::max(largest, difference);
                        total += difference;
                        // Counts the pixels SDL's draw changed from the bare felt. Dividing by
                        // these rather than by the frame's 96000 pixels keeps the untouched
                        // background from diluting the mean.
                        covered +=
                            LargestDifference(PixelAt(expected.get(), x, y), PixelAt(felt.get(), x, y)) > 0;
                    }
                }
                EXPECT_GT(covered,
                          CARD_W * CARD_H / 3);  // the card is there, part of it off the frame at most
                // The same pixels, but for the rounding of a step here and there.
                EXPECT_LE(largest, 16);
                // The total is taken over the whole frame, so a stray pixel beyond the card counts
                // too. With 18000 covered pixels the differences must add up to less than 900.
                EXPECT_LT(total / covered, 0.05);
            }
        }
    }
}

TEST(TurnedCopyTest, LeavesEverythingOutsideTheClipAsItWas) {
    const std::vector<std::uint32_t> card = CardPixels();
    const TurnedDraw draw{{95.3f, 71.6f, static_cast<float>(CARD_W), static_cast<float>(CARD_H)},
                          {CARD_W / 2.0f, CARD_H / 2.0f},
                          41.0,
                          {255, 255, 255, 255},
                          false};
    // Lies around the card's middle, covering columns 120 to 189 and rows 90 to 149.
    // SDL_PointInRect leaves out the right and bottom ends in the same way.
    const SDL_Rect clip{120, 90, 70, 60};
    const SurfacePtr clipped = DrawnByTurnedCopy(card, draw, clip);
    const SurfacePtr whole = DrawnByTurnedCopy(card, draw);
    const SurfacePtr felt = Felt();
    int inside = 0;
    for (int y = 0; y < FRAME_H; ++y) {
        for (int x = 0; x < FRAME_W; ++x) {
            const SDL_Point point{x, y};
            const bool in = SDL_PointInRect(&point, &clip) == SDL_TRUE;
            const SDL_Color got = PixelAt(clipped.get(), x, y);
            // No tolerance: inside the clip the pixels must equal those of the unclipped draw, so
            // clipping may not shift the sampling, and outside it they must be the bare felt.
            EXPECT_TRUE(Near(got, PixelAt(in ? whole.get() : felt.get(), x, y), 0)) << x << ", " << y;
            inside += in && !Near(got, PixelAt(felt.get(), x, y), 0) ? 1 : 0;
        }
    }
    // Needs more than 3780 of the clip's 4200 pixels changed; without this, two draws that both
    // left the felt bare would pass.
    EXPECT_GT(inside, clip.w * clip.h * 9 / 10);  // the card covers most of the clip here
}

}  // namespace
}  // namespace platform::testing
