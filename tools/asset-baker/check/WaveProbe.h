// A parsed WAV file, for the checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Tools {

struct WaveProbe {
    std::uint16_t format = 0;  // 1: integer PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::int16_t> samples;

    // None unless the file is a 44-byte-header RIFF/WAVE whose data fills the rest exactly.
    static std::optional<WaveProbe> Load(const std::filesystem::path& file);
};

}  // namespace Tools
