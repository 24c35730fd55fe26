// A robot's own generator: fixed by its seed, fair over a range, and seeded
// from the run's seed without moving the shared source's draws.
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/core/RandomSource.h"
#include "common/core/RandomStream.h"

namespace Game {
namespace {

TEST(RandomStream, TheSameSeedGivesTheSameNumbersAndAnotherSeedOthers) {
    RandomStream a(42);
    RandomStream b(42);
    RandomStream c(43);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 100; ++i) {
        fromA.push_back(a.Range(0, 1000));
        fromB.push_back(b.Range(0, 1000));
        fromC.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

// 70000 draws from [3, 10): each value expects 10000; 600 is over six
// standard deviations (sd ~ 93), and nothing falls outside the range.
TEST(RandomStream, RangesAreUniformAndAnEmptyRangeDrawsNothing) {
    RandomStream stream(7);
    std::array<int, 7> counts{};
    for (int i = 0; i < 70000; ++i) {
        const int value = stream.Range(3, 10);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 10);
        ++counts[static_cast<std::size_t>(value - 3)];
    }
    for (const int count : counts) {
        EXPECT_NEAR(count, 10000, 600);
    }
    RandomStream drawn(9);
    RandomStream untouched(9);
    EXPECT_EQ(drawn.Range(5, 6), 5);
    EXPECT_EQ(drawn.Range(5, 5), 5);
    EXPECT_EQ(drawn.Next(), untouched.Next());
}

TEST(RandomStream, StreamSeedsFollowTheRunsSeedAndLeaveTheSharedDrawsAlone) {
    RandomSource::Seed(5);
    const int plain = RandomSource::Range(0, 1 << 30);
    RandomSource::Seed(5);
    const std::uint64_t first = RandomSource::NextStreamSeed();
    const std::uint64_t second = RandomSource::NextStreamSeed();
    EXPECT_EQ(RandomSource::Range(0, 1 << 30), plain);
    EXPECT_NE(first, second);
    RandomSource::Seed(5);
    EXPECT_EQ(RandomSource::NextStreamSeed(), first);
    RandomSource::Seed(6);
    EXPECT_NE(RandomSource::NextStreamSeed(), first);
}

}  // namespace
}  // namespace Game
