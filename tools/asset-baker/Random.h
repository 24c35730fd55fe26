// The baker's own fixed-seed randomness: the same numbers on every run, and
// nothing shared with the game's random source.
#pragma once

#include <cstdint>

namespace Tools {

// SplitMix64: tiny, fast and good enough for texture grain and sound noise.
class Random {
public:
    explicit Random(std::uint64_t seed) : mState(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    float Signed() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 23) - 1.0f; }

private:
    std::uint64_t mState;
};

// A repeatable value in [0, 1) for a lattice point: noise that any pixel can ask
// for in any order, so big images can be generated row by row or in parallel.
inline float LatticeValue(std::int32_t x, std::int32_t y, std::uint64_t seed) {
    Random r(seed ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) ^
             static_cast<std::uint32_t>(y));
    return static_cast<float>(r.Next() >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace Tools
