#pragma once

// Helpers for the SDL backend's tests: a temporary folder, test images and
// sounds written at test time, pixel reads and a log capture.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/LogSink.h"
#include "platform/sdl/SdlBackend.h"

namespace platform::testing {

inline constexpr const char* TEST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (mPath / name).string(); }
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

// Collects what is written to the log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const;

private:
    std::shared_ptr<std::vector<std::string>> mLines;
};

// Writes a PNG of `colors.size()` vertical stripes of equal width, left to right.
bool WriteStripedPng(const std::string& path, int width, int height, const std::vector<SDL_Color>& colors);

struct WavFormat {
    int sampleRate = 44100;
    int channels = 1;
    int bitsPerSample = 16;
    // An extra chunk of this many bytes before the sound data (0: none).
    int extraChunkBytes = 0;
};
// Writes `seconds` of silence as a RIFF/WAVE file.
bool WriteSilentWav(const std::string& path, double seconds, const WavFormat& format = {});
// Writes `seconds` of a 441 Hz square wave of +-amplitude, mono 16-bit at 44100 Hz.
bool WriteSquareWav(const std::string& path, double seconds, std::int16_t amplitude);

// The pixel at (x, y) of any 32-bit surface.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y);
// Whether two pixels differ by at most `tolerance` in each component.
bool Near(SDL_Color actual, SDL_Color expected, int tolerance);
std::string Describe(SDL_Color color);

// A backend for tests, the test failing when there is none.
std::unique_ptr<SdlBackend> CreateOffscreen(int width, int height);
// A hidden window on SDL's dummy video driver, which needs no display.
std::unique_ptr<SdlBackend> CreateDummyWindow(int width, int height);

}  // namespace platform::testing
