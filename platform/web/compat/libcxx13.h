#pragma once

// What the game uses of the C++20 library that emscripten's libc++ 13 lacks,
// given the standard's names. Only the web build includes this (before every
// file, cmake/Web.cmake); desktop builds use their library's own.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <ranges>
#include <string>

#include "platform/web/compat/ShortestChars.h"

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return pellmara_compat::ShortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return pellmara_compat::ShortestChars(first, last, value);
}

// The general format: an optional minus sign, decimal digits with an optional
// point and exponent (no white space, no plus sign, no hexadecimal).
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    std::string text(first, last);
    const std::size_t digits = text.empty() || text[0] != '-' ? 0 : 1;
    if (digits >= text.size() ||
        !(std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.' ||
          text[digits] == 'i' || text[digits] == 'I' || text[digits] == 'n' || text[digits] == 'N')) {
        return {first, errc::invalid_argument};
    }
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
        text.resize(digits + 1);  // "0x…" is the number 0 followed by other text
    }
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = read;
    return {stop, errc()};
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
