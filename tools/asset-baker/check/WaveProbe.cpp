/*
 * Reads a whole file into memory, accepts only the fixed 44-byte layout that EncodeWav writes, and
 * picks the fields out by their offsets.
 */
#include "tools/asset-baker/check/WaveProbe.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace Tools {
namespace {

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        // Starts at the highest byte and shifts it up: 44 AC gives 0xAC44, or 44100.
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Does no bounds check; Load tests the file's length first, and || stops there when it is too
// short.
bool Tag(const std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view tag) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data() + at), tag.size()) == tag;
}

}  // namespace

std::optional<WaveProbe> WaveProbe::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    constexpr std::size_t HEADER = 44;
    if (bytes.size() < HEADER || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE") ||
        !Tag(bytes, 12, "fmt ") || !Tag(bytes, 36, "data")) {
        return std::nullopt;
    }
    const std::uint32_t dataBytes = Little(bytes, 40, 4);
    // Both sizes must agree with the real length: 1000 samples make 2044 bytes, with 2036 and 2000
    // stored. The even size keeps the last two-byte read below inside the buffer.
    if (Little(bytes, 4, 4) != bytes.size() - 8 || dataBytes != bytes.size() - HEADER || dataBytes % 2 != 0) {
        return std::nullopt;
    }
    WaveProbe wave;
    wave.format = static_cast<std::uint16_t>(Little(bytes, 20, 2));
    wave.channels = static_cast<std::uint16_t>(Little(bytes, 22, 2));
    wave.sampleRate = Little(bytes, 24, 4);
    wave.bitsPerSample = static_cast<std::uint16_t>(Little(bytes, 34, 2));
    for (std::size_t at = HEADER; at < bytes.size(); at += 2) {
        wave.samples.push_back(static_cast<std::int16_t>(Little(bytes, at, 2)));
    }
    return wave;
}

}  // namespace Tools
