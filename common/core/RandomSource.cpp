/*
 * Keeps two separate sources: the shared generator behind Draw, and a root with a counter from
 * which stream seeds are mixed. Seed resets both, while StateText and RestoreState cover the
 * generator alone.
 */
#include "common/core/RandomSource.h"

#include <random>
#include <sstream>

#include "common/core/RandomStream.h"

namespace Game {

namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

// Where the stream seeds come from: the run's seed once one is given.
struct StreamSeeds {
    // Two 32-bit draws fill the upper and lower halves.
    std::uint64_t root = (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    std::uint64_t handedOut = 0;
};

StreamSeeds& Streams() {
    static StreamSeeds seeds;
    return seeds;
}

}  // namespace

int RandomSource::Draw(int minInclusive, int maxInclusive) {
    std::uniform_int_distribution<int> distribution(minInclusive, maxInclusive);
    return distribution(Generator());
}

void RandomSource::Seed(std::uint64_t seed) {
    Generator().seed(seed);
    Streams() = {seed, 0};
}

std::string RandomSource::StateText() {
    std::ostringstream text;
    text << Generator();
    return text.str();
}

bool RandomSource::RestoreState(const std::string& text) {
    std::istringstream in(text);
    // Read into a spare generator first, so text that does not parse leaves the shared one
    // untouched.
    std::mt19937_64 restored;
    in >> restored;
    if (in.fail()) {
        return false;
    }
    Generator() = restored;
    return true;
}

std::uint64_t RandomSource::NextStreamSeed() {
    StreamSeeds& seeds = Streams();
    // The count rises before use, so the first seed after Seed is mixed with 1.
    return RandomStream::Mix(RandomStream::Mix(seeds.root) + ++seeds.handedOut);
}

}  // namespace Game
