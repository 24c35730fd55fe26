#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "common/core/ListExtensions.h"
#include "common/core/RandomSource.h"

namespace Game {
namespace {

TEST(Shuffle, ZeroOrOneElementIsUnchanged) {
    RandomSource::Seed(1);
    std::vector<int> none;
    std::vector<int> one = {42};
    ListExtensions::Shuffle(none);
    ListExtensions::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(Shuffle, KeepsTheElementsOfListsAndArrays) {
    RandomSource::Seed(2);
    std::array<int, 52> deck{};
    for (int i = 0; i < 52; ++i) {
        deck[static_cast<std::size_t>(i)] = i;
    }
    ListExtensions::Shuffle(deck);
    auto sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 52; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
}

// 60000 shuffles of [1, 2, 3]: each of the six orders expects 10000. The bound
// of 600 is more than six standard deviations (sd ~ 91), so a fair shuffle
// cannot fail by chance, while a biased one (e.g. j drawn from [0, n), which
// gives some orders 4/27 and others 5/27) misses by more than 1000.
TEST(Shuffle, EveryOrderOfThreeIsEquallyLikely) {
    RandomSource::Seed(12345);
    std::map<std::vector<int>, int> counts;
    constexpr int TRIALS = 60000;
    for (int t = 0; t < TRIALS; ++t) {
        std::vector<int> list = {1, 2, 3};
        ListExtensions::Shuffle(list);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        EXPECT_NEAR(count, TRIALS / 6, 600) << order[0] << order[1] << order[2];
    }
}

TEST(RandomSource, SeedingReproducesTheSequenceAndRangesHoldTheirBounds) {
    RandomSource::Seed(99);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(RandomSource::Range(3, 7));
    }
    RandomSource::Seed(99);
    for (int i = 0; i < 100; ++i) {
        const int value = RandomSource::Range(3, 7);
        EXPECT_EQ(value, first[static_cast<std::size_t>(i)]);
        EXPECT_GE(value, 3);
        EXPECT_LT(value, 7);
    }
    EXPECT_EQ(RandomSource::Range(5, 5), 5) << "an empty range gives its lower bound";
    EXPECT_EQ(RandomSource::Range(5, 6), 5);
}

}  // namespace
}  // namespace Game
