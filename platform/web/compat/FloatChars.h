#pragma once

// The floating-point std::to_chars and std::from_chars of C++17 that
// emscripten's libc++ 13 lacks (libcxx13.h gives them the standard's names).
// Written with nothing of that library's gaps, so the desktop tests compare
// them with libstdc++'s own.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace pellmara_compat {

// The plain to_chars: the shortest decimal that reads back as the same value,
// in the style of printf's %f or %e, whichever is shorter (%f on a tie).
template <class F>
std::to_chars_result ShortestChars(char* first, char* last, F value) {
    std::string text;
    if (std::signbit(value)) {
        text += '-';
    }
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (value == F(0)) {
        text += '0';
    } else {
        // The fewest significant digits that read back as the value.
        constexpr int MOST_DIGITS = sizeof(F) == sizeof(float) ? 9 : 17;
        const double magnitude = std::fabs(static_cast<double>(value));
        char scientific[64];
        for (int digits = 1; digits <= MOST_DIGITS; ++digits) {
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, magnitude);
            const bool same = sizeof(F) == sizeof(float)
                                  ? std::strtof(scientific, nullptr) == static_cast<float>(magnitude)
                                  : std::strtod(scientific, nullptr) == magnitude;
            if (same) {
                break;
            }
        }
        // "d.ddde±XX" into its digits and its exponent.
        std::string mantissa;
        const char* e = std::strchr(scientific, 'e');
        for (const char* c = scientific; c != e; ++c) {
            if (*c != '.') {
                mantissa += *c;
            }
        }
        const int exponent = std::atoi(e + 1);
        const int count = static_cast<int>(mantissa.size());
        std::string exponential = mantissa.substr(0, 1);
        if (count > 1) {
            exponential += '.' + mantissa.substr(1);
        }
        const int shown = std::abs(exponent);
        exponential +=
            std::string(exponent < 0 ? "e-" : "e+") + (shown < 10 ? "0" : "") + std::to_string(shown);
        std::string fixed;
        if (exponent >= count - 1) {
            // A whole number prints as printf's %.0f does: every digit exact.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", magnitude);
            fixed = whole;
        } else if (exponent < 0) {
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
        } else {
            fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + '.' +
                    mantissa.substr(static_cast<std::size_t>(exponent + 1));
        }
        text += fixed.size() <= exponential.size() ? fixed : exponential;
    }
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// from_chars in the general format.
inline std::from_chars_result ReadChars(const char* first, const char* last, double& value) {
    std::string text(first, last);
    const std::size_t start = text.empty() || text[0] != '-' ? 0 : 1;
    const auto startsWell = [&] {
        if (start >= text.size()) {
            return false;
        }
        const char c = text[start];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'i' || c == 'I' || c == 'n' ||
               c == 'N';
    };
    if (!startsWell()) {
        return {first, std::errc::invalid_argument};
    }
    if (text.size() > start + 1 && text[start] == '0' && (text[start + 1] == 'x' || text[start + 1] == 'X')) {
        text.resize(start + 1);  // "0x…" is the number 0 followed by other text
    }
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = read;
    return {stop, std::errc()};
}

}  // namespace pellmara_compat
