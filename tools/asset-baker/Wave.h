// Sound as float samples, and its file form: 16-bit mono PCM WAV at 44100 Hz.
#pragma once

#include <cstdint>
#include <vector>

namespace Tools {

constexpr int SAMPLE_RATE = 44100;

using Samples = std::vector<float>;

// Number of samples in a duration.
std::size_t SampleCount(float seconds);

// The classic 44-byte header followed by the samples, clamped to [-1, 1] and rounded.
std::vector<std::uint8_t> EncodeWav(const Samples& samples);

}  // namespace Tools
