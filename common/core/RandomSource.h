#pragma once

#include <cstdint>
#include <string>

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
    // The generator's state as text, and back to it: a move taken back
    // draws again what it drew, so the game goes on as its seed says.
    // Reading the state draws nothing.
    static std::string StateText();
    // False (and nothing changed) for text that is not such a state.
    static bool RestoreState(const std::string& text);

private:
    // Uniform in [minInclusive, maxInclusive], which is not empty.
    static int Draw(int minInclusive, int maxInclusive);
};

}  // namespace Game
