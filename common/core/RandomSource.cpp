#include "common/core/RandomSource.h"

#include <random>

namespace Game {

namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

}  // namespace

int RandomSource::Draw(int minInclusive, int maxInclusive) {
    std::uniform_int_distribution<int> distribution(minInclusive, maxInclusive);
    return distribution(Generator());
}

void RandomSource::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

}  // namespace Game
