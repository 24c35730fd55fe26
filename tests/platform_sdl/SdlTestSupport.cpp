/*
 * Creates the drivers the SDL tests draw with and gives them the means to check the result:
 * striped PNG images, single pixel reads, colour comparison and captured log lines. A test
 * typically creates a driver, draws a frame, then passes pixels from PixelAt to Near and prints a
 * mismatch with Describe. Problems in the helpers are recorded as non-fatal test failures or
 * returned as false or null, so callers still have to check what they get. The log writer and the
 * video driver variable are process-wide state.
 */
#include "tests/platform_sdl/SdlTestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace platform::testing {

LogCapture::LogCapture() : mLines(std::make_shared<std::vector<std::string>>()) {
    // The writer owns a share of the lines, so a copy of it that outlives this object still writes
    // to valid memory.
    Game::LogSink::SetWriter(
        [lines = mLines](Game::LogLevel, const std::string& text) { lines->push_back(text); });
}

LogCapture::~LogCapture() {
    // Installs an empty writer and not the one set before, so captures must not be nested.
    Game::LogSink::SetWriter({});
}

bool LogCapture::Contains(const std::string& part) const {
    return Count(part) > 0;
}

int LogCapture::Count(const std::string& part) const {
    int count = 0;
    for (const auto& line : *mLines) {
        // Counts lines, not occurrences: a line that holds the part twice adds one.
        count += line.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

bool WriteStripedPng(const std::string& path, int width, int height, const std::vector<SDL_Color>& colors) {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)};
    // The check for no colours also guards the division below.
    if (!surface || colors.empty()) {
        return false;
    }
    // Rounds down, so 200 pixels in three colours give stripes of 66 and leave the last two
    // columns unpainted.
    const int stripe = width / static_cast<int>(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const SDL_Color& c = colors[i];
        const SDL_Rect rect{static_cast<int>(i) * stripe, 0, stripe, height};
        SDL_FillRect(surface.get(), &rect, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
    }
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Color color{0, 0, 0, 0};
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h ||
        surface->format->BytesPerPixel != 4) {
        ADD_FAILURE() << "no pixel (" << x << ", " << y << ")";
        return color;
    }
    SDL_LockSurface(surface);
    // Rows are pitch bytes apart, which can be more than four times the width.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * 4, sizeof pixel);
    SDL_UnlockSurface(surface);
    SDL_GetRGBA(pixel, surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

bool Near(SDL_Color actual, SDL_Color expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

std::string Describe(SDL_Color color) {
    return "(" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b) +
           ")";
}

std::unique_ptr<SdlDriver> CreateOffscreen(int width, int height) {
    std::string error;
    auto driver = SdlDriver::Create(SdlDriverOptions::Offscreen(width, height), error);
    // A fatal assertion cannot be used in a function that returns a value, so the caller may still
    // receive null.
    EXPECT_NE(driver, nullptr) << error;
    return driver;
}

std::unique_ptr<SdlDriver> CreateDummyWindow(int width, int height) {
    // Must be set before the driver is created, as SDL reads it when its video part starts. It
    // replaces an existing value and stays set for the rest of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlDriverOptions options;
    options.width = width;
    options.height = height;
    options.hiddenWindow = true;
    options.audio = false;
    options.haptics = false;
    std::string error;
    auto driver = SdlDriver::Create(options, error);
    EXPECT_NE(driver, nullptr) << error;
    return driver;
}

}  // namespace platform::testing
