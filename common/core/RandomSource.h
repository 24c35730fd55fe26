#pragma once

#include <cstdint>

namespace Game {

// The one process-wide uniform random integer generator. Unseeded (different
// every run) unless Seed is called, which tests and reproducible runs do.
class RandomSource {
public:
    // A uniformly chosen integer in [minInclusive, maxExclusive); minInclusive
    // when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static void Seed(std::uint64_t seed);
};

}  // namespace Game
