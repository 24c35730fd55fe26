/*
 * Gives tests a scratch folder that lives as long as its object, and small PCM sound files. The
 * silent writer builds the whole file, headers first; the square-wave writer calls it, then
 * overwrites the silence in place, so the chunk sizes are worked out once.
 */
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <fstream>

#include "platform/files/FileUtil.h"

namespace TestSupport {

TempFolder::TempFolder() : mPath(platform::FileUtil::MakeTemporaryFolder("pellmara-test-") + "/") {}

TempFolder::~TempFolder() {
    platform::FileUtil::RemoveTree(mPath);
}

namespace {

// Lowest byte first, as RIFF wants on whatever host: 44100 (0xAC44) in 4 bytes goes out as 44 AC
// 00 00.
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
    // Chunks start on even offsets, so an odd body gets a pad byte that its own size field leaves
    // out: 5 bytes take 8 + 5 + 1 = 14.
    const std::uint32_t extraTotal = extra > 0 ? 8 + extra + (extra & 1u) : 0;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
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
    // Opening with in as well as out keeps the existing contents; out alone would truncate the
    // headers away.
    std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(HEADER_BYTES);
    // Must round down as the silent writer does, so the samples exactly fill the data chunk.
    const auto frames = static_cast<std::uint32_t>(seconds * RATE);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // 50 frames up and 50 down make a period of 100, hence 44100 / 100 = 441 Hz.
        const auto sample = static_cast<std::uint16_t>((i / 50) % 2 == 0 ? amplitude : -amplitude);
        io.put(static_cast<char>(sample & 0xFFu));
        io.put(static_cast<char>(sample >> 8));
    }
    return static_cast<bool>(io);
}

}  // namespace TestSupport
