/*
 * Stretches a seed into four state words by mixing successive steps of it, then advances that
 * state with each number drawn. Below scales the top 32 bits of a draw into a range and may draw
 * again, so one bounded number can move the sequence on by several steps.
 */
#include "common/core/RandomStream.h"

namespace Game {

namespace {

constexpr std::uint64_t GOLDEN_GAMMA = 0x9E3779B97F4A7C15ull;

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

std::uint64_t RandomStream::Mix(std::uint64_t value) {
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

RandomStream::RandomStream(std::uint64_t seed) {
    for (auto& word : mState) {
        seed += GOLDEN_GAMMA;
        word = Mix(seed);
    }
}

std::uint64_t RandomStream::Next() {
    const std::uint64_t result = RotateLeft(mState[1] * 5, 7) * 9;
    // Taken before the xors below change word 1; the order of these steps fixes the sequence a
    // seed gives.
    const std::uint64_t t = mState[1] << 17;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = RotateLeft(mState[3], 45);
    return result;
}

std::uint32_t RandomStream::Below(std::uint32_t bound) {
    std::uint64_t product = (Next() >> 32) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // 2^32 mod bound, the number of low parts that would favour some results: for bound 6 it
        // is 4, so low parts 0 to 3 are redrawn.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = (Next() >> 32) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace Game
