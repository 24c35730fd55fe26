#pragma once

#include <iterator>
#include <ranges>
#include <utility>

#include "common/core/RandomSource.h"

namespace Game {

class ListExtensions {
public:
    // Forward Fisher-Yates in place: for each i, swap with a uniform j in [i, n).
    template <std::ranges::random_access_range R>
    static void Shuffle(R&& list) {
        const auto n = static_cast<int>(std::ranges::distance(list));
        auto first = std::ranges::begin(list);
        for (int i = 0; i < n; ++i) {
            const int j = RandomSource::Range(i, n);
            if (j != i) {
                using std::swap;
                swap(first[i], first[j]);
            }
        }
    }
};

}  // namespace Game
