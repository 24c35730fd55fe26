/*
 * Most painting here comes down to FillCoverage, which asks a function how much of each pixel is
 * covered and blends the paint in by that amount. Shapes, soft shadows and masks differ only in
 * the function they pass, while Generate, Draw and Clip work on the pixels directly. Pixels stay
 * premultiplied throughout; At divides the alpha out again, and ToRgba8 uses it to build the bytes
 * to save, after spreading colour into the invisible pixels around the art.
 */
#include "tools/asset-baker/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Tools {
namespace {

// Half open: x1 and y1 are one past the last pixel, so equal ends mean nothing to visit.
struct PixelRange {
    int x0, y0, x1, y1;
};

// Rounds outwards so that partly touched pixels are included: 2.3 to 5.1 becomes 2 to 6. A box
// wholly off the canvas collapses to an empty range at its edge.
PixelRange Clamp(Box bounds, int width, int height) {
    return {std::clamp(static_cast<int>(std::floor(bounds.x0)), 0, width),
            std::clamp(static_cast<int>(std::floor(bounds.y0)), 0, height),
            std::clamp(static_cast<int>(std::ceil(bounds.x1)), 0, width),
            std::clamp(static_cast<int>(std::ceil(bounds.y1)), 0, height)};
}

// Rounds to the nearest step, so 0.5 gives 128, and any alpha below 0.5 / 255 gives 0.
unsigned char ToByte(float value) {
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Gives fully transparent pixels next to the art the colour of their visible
// neighbours. The game scales images with linear filtering, which mixes in the
// colour of invisible pixels too: black there would draw a dark fringe.
void BleedColour(std::vector<Color>& colours, std::vector<bool>& known, int width, int height) {
    // Each pass reaches one pixel farther, diagonals included, so colour spreads three pixels
    // beyond the art.
    constexpr int PASSES = 3;
    for (int pass = 0; pass < PASSES; ++pass) {
        // New pixels are marked in a copy and count only from the next pass. Marking them in
        // `known` at once would let colour run along the scan direction within a single pass.
        std::vector<bool> next = known;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x);
                if (known[i]) {
                    continue;
                }
                Color sum;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                            continue;
                        }
                        const std::size_t n = static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(nx);
                        if (known[n]) {
                            sum = {sum.r + colours[n].r, sum.g + colours[n].g, sum.b + colours[n].b, 0.0f};
                            ++count;
                        }
                    }
                }
                if (count > 0) {
                    const float inverse = 1.0f / static_cast<float>(count);
                    // A plain average of the known neighbours. Alpha stays 0, so the pixel gains a
                    // colour but remains invisible.
                    colours[i] = {sum.r * inverse, sum.g * inverse, sum.b * inverse, 0.0f};
                    next[i] = true;
                }
            }
        }
        known = std::move(next);
    }
}

}  // namespace

// Neither dimension may be negative, as both are converted to an unsigned size. The pixels start
// out fully transparent.
Canvas::Canvas(int width, int height)
    : mWidth(width),
      mHeight(height),
      mPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

Box Canvas::Bounds() const {
    return {0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight)};
}

// Rows are stored one after another from the top. There is no range check, so callers must keep x
// and y inside the canvas.
Canvas::Premultiplied& Canvas::PixelAt(int x, int y) {
    return mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) +
                   static_cast<std::size_t>(x)];
}

const Canvas::Premultiplied& Canvas::PixelAt(int x, int y) const {
    return mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) +
                   static_cast<std::size_t>(x)];
}

Color Canvas::At(int x, int y) const {
    const Premultiplied& p = PixelAt(x, y);
    // A transparent pixel has no colour to recover, and dividing by its alpha would be a division
    // by zero.
    if (p.a <= 0.0f) {
        return {};
    }
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Source over: the new colour is weighted by its alpha and what was there by the rest. White at
// alpha 0.5 over opaque black gives 0.5 in each colour channel and an alpha of 0.5 + 1 * 0.5 = 1.
void Canvas::Blend(int x, int y, Color color, float coverage) {
    const float alpha = color.a * coverage;
    if (alpha <= 0.0f) {
        return;
    }
    Premultiplied& p = PixelAt(x, y);
    const float keep = 1.0f - alpha;
    p.r = color.r * alpha + p.r * keep;
    p.g = color.g * alpha + p.g * keep;
    p.b = color.b * alpha + p.b * keep;
    p.a = alpha + p.a * keep;
}

// One sample at the pixel's centre is enough, because EdgeCoverage turns the shape's value there
// into a partial coverage by itself. The whole canvas is scanned however small the shape is.
void Canvas::Fill(const Shape& shape, const Paint& paint) {
    FillCoverage([&shape](float x, float y) { return EdgeCoverage(shape(x, y)); }, paint, Bounds(), 1);
}

void Canvas::Fill(const Shape& shape, Color color) {
    Fill(shape, Solid(color));
}

void Canvas::FillSoft(const Shape& shape, Color color, float softness) {
    FillCoverage([&shape, softness](float x, float y) { return SoftCoverage(shape(x, y), softness); },
                 Solid(color), Bounds(), 1);
}

// `samples` must be at least 1. The bounds only choose which pixels are visited: since they are
// rounded outwards, `coverage` can be asked about points slightly outside them and must answer for
// those too.
void Canvas::FillCoverage(const Coverage& coverage, const Paint& paint, Box bounds, int samples) {
    const PixelRange range = Clamp(bounds, mWidth, mHeight);
    const float step = 1.0f / static_cast<float>(samples);
    const float weight = step * step;
    for (int y = range.y0; y < range.y1; ++y) {
        for (int x = range.x0; x < range.x1; ++x) {
            float covered = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit in the middle of their sub-cells: with 2 per side the offsets
                    // are 0.25 and 0.75, and each sample weighs a quarter.
                    covered += coverage(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step,
                                        static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step);
                }
            }
            covered *= weight;
            if (covered > 0.0f) {
                const float cx = static_cast<float>(x) + 0.5f;
                const float cy = static_cast<float>(y) + 0.5f;
                // The paint is read once, at the pixel's centre, however many samples there are.
                // The cap stops rounding in the sum from pushing coverage above 1, which could
                // make Blend's `keep` negative.
                Blend(x, y, paint(cx, cy), std::min(covered, 1.0f));
            }
        }
    }
}

void Canvas::DrawMask(const Mask& mask, Box source, Box target, const Paint& paint) {
    // Source pixels per target pixel, so above 1 means shrinking. The target must have a width and
    // a height, since both are divisors.
    const float scaleX = source.Width() / target.Width();
    const float scaleY = source.Height() / target.Height();
    // Enough taps per pixel that a shrink of up to about 8x still averages every source pixel.
    const int samples = std::clamp(static_cast<int>(std::ceil(std::max(scaleX, scaleY))), 2, 8);
    FillCoverage(
        [&](float x, float y) {
            // With a source from 0 to 100 laid on a target from 20 to 70, the scale is 2 and x =
            // 45 reads the mask at 50.
            return mask.Sample(source.x0 + (x - target.x0) * scaleX, source.y0 + (y - target.y0) * scaleY);
        },
        paint, target, samples);
}

void Canvas::Generate(const Paint& paint) {
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            const Color c = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Assigned, not blended: what was there is lost, and a transparent paint clears the
            // pixel.
            PixelAt(x, y) = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
    }
}

// Parts that fall outside this canvas are skipped, so x and y may be negative or place the source
// across an edge.
void Canvas::Draw(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.mHeight; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= mHeight) {
            continue;
        }
        for (int sx = 0; sx < source.mWidth; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= mWidth) {
                continue;
            }
            const Premultiplied& s = source.PixelAt(sx, sy);
            Premultiplied& d = PixelAt(tx, ty);
            // No multiplication by s.a is needed below, because the source's channels already
            // contain it.
            const float keep = 1.0f - s.a;
            d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
        }
    }
}

void Canvas::Clip(const Shape& shape) {
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            const float keep =
                EdgeCoverage(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            Premultiplied& p = PixelAt(x, y);
            // All four channels shrink together, which leaves the straight colour alone: 0.6 at
            // alpha 1 becomes 0.3 at alpha 0.5, still 0.6 once divided.
            p = {p.r * keep, p.g * keep, p.b * keep, p.a * keep};
        }
    }
}

Canvas Canvas::Downsampled(int factor) const {
    // Whole-number division: a width of 50 at factor 4 gives 12, and the last two columns are left
    // out. The factor must be at least 1.
    Canvas result(mWidth / factor, mHeight / factor);
    const float weight = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < result.mHeight; ++y) {
        for (int x = 0; x < result.mWidth; ++x) {
            // Summing premultiplied values lets transparent pixels dilute the alpha without
            // darkening the colour: one opaque red pixel among four gives red 0.25 at alpha 0.25,
            // which is still full red.
            Premultiplied sum;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const Premultiplied& p = PixelAt(x * factor + sx, y * factor + sy);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            }
            result.PixelAt(x, y) = {sum.r * weight, sum.g * weight, sum.b * weight, sum.a * weight};
        }
    }
    return result;
}

std::vector<unsigned char> Canvas::ToRgba8() const {
    std::vector<Color> straight(mPixels.size());
    std::vector<bool> known(mPixels.size());
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x);
            straight[i] = At(x, y);
            // Judged by the saved byte, not the float: an alpha of 0.001 rounds to 0, so that
            // pixel takes its colour from its neighbours like other invisible ones.
            known[i] = ToByte(straight[i].a) > 0;
        }
    }
    BleedColour(straight, known, mWidth, mHeight);
    std::vector<unsigned char> bytes;
    bytes.reserve(mPixels.size() * 4);
    for (std::size_t i = 0; i < straight.size(); ++i) {
        // After the bleeding, `known` also covers the pixels it coloured. What is left lies too
        // far from the art to matter and is written as plain zeros.
        const bool clear = !known[i];
        bytes.push_back(clear ? 0 : ToByte(straight[i].r));
        bytes.push_back(clear ? 0 : ToByte(straight[i].g));
        bytes.push_back(clear ? 0 : ToByte(straight[i].b));
        bytes.push_back(ToByte(straight[i].a));
    }
    return bytes;
}

bool Canvas::IsOpaque() const {
    // The small tolerance accepts alphas that repeated blending or averaging has left a rounding
    // error below 1. A canvas without pixels counts as opaque.
    return std::all_of(mPixels.begin(), mPixels.end(),
                       [](const Premultiplied& p) { return p.a >= 1.0f - 1e-4f; });
}

}  // namespace Tools
