/*
 * Turns float samples into the bytes of a complete WAV file in memory, writing the header fields
 * in their fixed order and then each sample as two bytes.
 */
#include "tools/asset-baker/Wave.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Tools {
namespace {

void Put(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// WAV stores every number little-endian, whatever the machine.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // The lowest byte goes first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

std::size_t SampleCount(float seconds) {
    // Rounds to the nearest sample, so half a second gives 22050.
    return static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE));
}

std::vector<std::uint8_t> EncodeWav(const Samples& samples) {
    constexpr std::uint32_t CHANNELS = 1;
    constexpr std::uint32_t BITS = 16;
    constexpr std::uint32_t BLOCK = CHANNELS * BITS / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * BLOCK);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    // This size leaves out the tag and the size field themselves, hence 44 - 8 = 36.
    PutLittle(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    PutLittle(out, 16, 4);  // size of the format block
    PutLittle(out, 1, 2);   // integer PCM
    PutLittle(out, CHANNELS, 2);
    PutLittle(out, SAMPLE_RATE, 4);
    PutLittle(out, SAMPLE_RATE * BLOCK, 4);
    PutLittle(out, BLOCK, 2);
    PutLittle(out, BITS, 2);
    Put(out, "data");
    PutLittle(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping first keeps the result within -32767 to 32767, so the cast cannot overflow.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLittle(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

}  // namespace Tools
