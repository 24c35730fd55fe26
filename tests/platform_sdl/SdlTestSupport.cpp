#include "tests/platform_sdl/SdlTestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace platform::testing {

TempFolder::TempFolder() {
    std::random_device random;
    mPath = std::filesystem::temp_directory_path() / ("pellmara-sdl-test-" + std::to_string(random()));
    std::filesystem::create_directories(mPath);
}

TempFolder::~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
}

LogCapture::LogCapture() : mLines(std::make_shared<std::vector<std::string>>()) {
    Game::LogSink::SetWriter(
        [lines = mLines](Game::LogLevel, const std::string& text) { lines->push_back(text); });
}

LogCapture::~LogCapture() {
    Game::LogSink::SetWriter({});
}

bool LogCapture::Contains(const std::string& part) const {
    for (const auto& line : *mLines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool WriteStripedPng(const std::string& path, int width, int height, const std::vector<SDL_Color>& colors) {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)};
    if (!surface || colors.empty()) {
        return false;
    }
    const int stripe = width / static_cast<int>(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const SDL_Color& c = colors[i];
        const SDL_Rect rect{static_cast<int>(i) * stripe, 0, stripe, height};
        SDL_FillRect(surface.get(), &rect, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
    }
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

namespace {

void PutLittle(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

bool WriteSilentWav(const std::string& path, double seconds, const WavFormat& format) {
    const auto blockAlign = static_cast<std::uint32_t>(format.channels * format.bitsPerSample / 8);
    const auto frames = static_cast<std::uint32_t>(seconds * format.sampleRate);
    const std::uint32_t dataBytes = frames * blockAlign;
    const auto extra = static_cast<std::uint32_t>(format.extraChunkBytes);
    const std::uint32_t extraTotal = extra > 0 ? 8 + extra + (extra & 1u) : 0;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLittle(out, 4 + (8 + 16) + extraTotal + (8 + dataBytes), 4);
    out.write("WAVEfmt ", 8);
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // PCM
    PutLittle(out, static_cast<std::uint32_t>(format.channels), 2);
    PutLittle(out, static_cast<std::uint32_t>(format.sampleRate), 4);
    PutLittle(out, static_cast<std::uint32_t>(format.sampleRate) * blockAlign, 4);
    PutLittle(out, blockAlign, 2);
    PutLittle(out, static_cast<std::uint32_t>(format.bitsPerSample), 2);
    if (extra > 0) {
        out.write("LIST", 4);
        PutLittle(out, extra, 4);
        for (std::uint32_t i = 0; i < extra + (extra & 1u); ++i) {
            out.put('x');
        }
    }
    out.write("data", 4);
    PutLittle(out, dataBytes, 4);
    // Silence: 0 for 16-bit samples, 128 for unsigned 8-bit ones.
    const char silence = format.bitsPerSample == 8 ? static_cast<char>(128) : 0;
    for (std::uint32_t i = 0; i < dataBytes; ++i) {
        out.put(silence);
    }
    return static_cast<bool>(out);
}

bool WriteSquareWav(const std::string& path, double seconds, std::int16_t amplitude) {
    constexpr int RATE = 44100;
    constexpr std::streamoff HEADER_BYTES = 44;  // RIFF, fmt and data headers without extra chunks
    if (!WriteSilentWav(path, seconds, {RATE, 1, 16, 0})) {
        return false;
    }
    std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(HEADER_BYTES);
    const auto frames = static_cast<std::uint32_t>(seconds * RATE);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::uint16_t>((i / 50) % 2 == 0 ? amplitude : -amplitude);
        io.put(static_cast<char>(sample & 0xFFu));
        io.put(static_cast<char>(sample >> 8));
    }
    return static_cast<bool>(io);
}

SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Color color{0, 0, 0, 0};
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h ||
        surface->format->BytesPerPixel != 4) {
        ADD_FAILURE() << "no pixel (" << x << ", " << y << ")";
        return color;
    }
    SDL_LockSurface(surface);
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

std::unique_ptr<SdlBackend> CreateOffscreen(int width, int height) {
    std::string error;
    auto backend = SdlBackend::Create(SdlBackendOptions::Offscreen(width, height), error);
    EXPECT_NE(backend, nullptr) << error;
    return backend;
}

std::unique_ptr<SdlBackend> CreateDummyWindow(int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlBackendOptions options;
    options.width = width;
    options.height = height;
    options.hiddenWindow = true;
    options.audio = false;
    options.haptics = false;
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    EXPECT_NE(backend, nullptr) << error;
    return backend;
}

}  // namespace platform::testing
