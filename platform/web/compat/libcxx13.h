#pragma once

// What the game uses of the C++20 library that emscripten's libc++ 13 lacks,
// given the standard's names. Only the web build includes this (before every
// file, cmake/Web.cmake); desktop builds use their library's own.

#include <charconv>
#include <iterator>
#include <ranges>

#include "FloatChars.h"  // beside this header: included before any include path applies

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return pellmara_compat::ShortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return pellmara_compat::ShortestChars(first, last, value);
}

// The general format: an optional minus sign, decimal digits with an optional
// point and exponent, "inf" or "nan" (no white space, no plus sign, no hexadecimal).
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return pellmara_compat::ReadChars(first, last, value);
}

namespace ranges {

struct PellmaraDistance {
    template <input_or_output_iterator I, sentinel_for<I> S>
    constexpr iter_difference_t<I> operator()(I first, S last) const {
        if constexpr (sized_sentinel_for<S, I>) {
            return last - first;
        } else {
            iter_difference_t<I> count = 0;
            for (; first != last; ++first) {
                ++count;
            }
            return count;
        }
    }
    template <range R>
    constexpr range_difference_t<R> operator()(R&& r) const {
        if constexpr (sized_range<R>) {
            return static_cast<range_difference_t<R>>(ranges::size(r));
        } else {
            return (*this)(ranges::begin(r), ranges::end(r));
        }
    }
};
inline constexpr PellmaraDistance distance{};

}  // namespace ranges

}  // namespace std
