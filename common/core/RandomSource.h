#pragma once

#include <cstdint>

namespace Game {

// The one process-wide uniform random integer generator. Unseeded (different
// every run) unless Seed is called, which tests and reproducible runs do.
class RandomSource {
public:
    // A uniformly chosen integer in [minInclusive, maxExclusive); minInclusive
    // when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        // Inline: a shuffle's last step and a one-card choice draw nothing.
        return maxExclusive - 1 <= minInclusive ? minInclusive : Draw(minInclusive, maxExclusive - 1);
    }
    static void Seed(std::uint64_t seed);
    // A seed for a generator of its own (RandomStream), taken from the run's
    // seed and a count of the seeds handed out since, without drawing from the
    // shared generator: a seeded run hands out the same seeds in the same
    // order; an unseeded one gets fresh ones.
    static std::uint64_t NextStreamSeed();

private:
    // Uniform in [minInclusive, maxInclusive], which is not empty.
    static int Draw(int minInclusive, int maxInclusive);
};

}  // namespace Game
