#pragma once

// Helpers for the SDL driver's tests: a temporary folder, test images and
// sounds written at test time, pixel reads and a log capture.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/core/LogSink.h"
#include "platform/sdl/SdlDriver.h"
#include "tests/support/TestFiles.h"

namespace platform::testing {

inline constexpr const char* TEST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using TestSupport::TempFolder;
using TestSupport::WavFormat;
using TestSupport::WriteSilentWav;
using TestSupport::WriteSquareWav;

// Collects what is written to the log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const;
    // The lines that contain `part`.
    int Count(const std::string& part) const;

private:
    std::shared_ptr<std::vector<std::string>> mLines;
};

// Writes a PNG of `colors.size()` vertical stripes of equal width, left to right.
bool WriteStripedPng(const std::string& path, int width, int height, const std::vector<SDL_Color>& colors);

// The pixel at (x, y) of any 32-bit surface.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y);
// Whether two pixels differ by at most `tolerance` in each component.
bool Near(SDL_Color actual, SDL_Color expected, int tolerance);
std::string Describe(SDL_Color color);

// A driver for tests, the test failing when there is none.
std::unique_ptr<SdlDriver> CreateOffscreen(int width, int height);
// A hidden window on SDL's dummy video driver, which needs no display.
std::unique_ptr<SdlDriver> CreateDummyWindow(int width, int height);

}  // namespace platform::testing
