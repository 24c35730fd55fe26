#pragma once

#include <cstdint>

namespace Game {

// A small seeded generator of its own, apart from the process-wide source: a
// robot that thinks with random samples draws here, so the draws of the
// table's robot rule (and with them a seeded run's hand history) stay as they
// were. The same seed gives the same numbers on every platform (xoshiro256**
// seeded through splitmix64, ranges by rejection).
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed);

    // A uniformly chosen integer in [minInclusive, maxExclusive); minInclusive
    // when the range is empty, without drawing (as RandomSource::Range).
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive - 1 <= minInclusive) {
            return minInclusive;
        }
        return minInclusive +
               static_cast<int>(Below(static_cast<std::uint32_t>(maxExclusive - minInclusive)));
    }
    std::uint64_t Next();

    // splitmix64's finaliser: spreads a seed (or a seed and a counter) over 64 bits.
    static std::uint64_t Mix(std::uint64_t value);

private:
    // Uniform in [0, bound), bound > 0 (Lemire's multiply and reject).
    std::uint32_t Below(std::uint32_t bound);

    std::uint64_t mState[4];
};

}  // namespace Game
