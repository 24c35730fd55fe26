// The web build's floating-point to_chars and from_chars (its library has
// none) against the desktop library's own, on the same values.
#include "platform/web/compat/FloatChars.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The text ends at result.ptr, since no terminating zero is written. 64 characters are ample: the
// shortest form of a double takes at most 24.
template <class F>
std::string Ours(F value) {
    std::array<char, 64> buffer{};
    const auto result = pellmara_compat::ShortestChars(buffer.data(), buffer.data() + buffer.size(), value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer.data(), result.ptr);
}

// The reference: to_chars without a format or precision gives the shortest text that reads back as
// the same value.
template <class F>
std::string Library(F value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

TEST(FloatCharsTest, TheShortestFormIsTheLibrarysForChosenAndRandomValues) {
    // Many of these lie near the change between plain and scientific form, where the shorter text
    // wins and a tie goes to the plain one: 100 stays "100", as "1e+02" is longer, but 0.0001
    // becomes "1e-04". Others are edge values: negative zero, which keeps its sign, the smallest
    // subnormal, the largest double and the infinities.
    for (const double value : {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.1,
                               0.5,
                               2.625,
                               96.0,
                               252.0,
                               440.5,
                               1e15,
                               1e16,
                               123456789012345680.0,
                               1e21,
                               1e22,
                               1e-5,
                               1.5e-5,
                               0.0001,
                               0.001234,
                               1234567.0,
                               5e-324,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               100.0,
                               1e2,
                               12e3,
                               1.0 / 3.0}) {
        EXPECT_EQ(Ours(value), Library(value)) << value;
    }
    // Floats need their own digits: 0.1f must give "0.1", not the longer text of the double
    // nearest to it.
    for (const float value :
         {0.0f, 0.1f, 1.5f, 16777216.0f, 3.4e38f, 1e-45f, 1920.0f, 0.3333333f, 1e7f, 1e8f}) {
        EXPECT_EQ(Ours(value), Library(value)) << value;
    }
    // A fixed seed, so a value that fails comes up again on the next run of the same build.
    std::mt19937_64 random(20240611);
    // Exponents below -308 reach into the subnormal doubles, which have fewer significant digits.
    std::uniform_int_distribution<int> exponent(-320, 300);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random)) * (i % 2 ? -1.0 : 1.0);
        if (!std::isfinite(value)) {
            continue;
        }
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(Ours(value), Library(value)) << value;
        // A double beyond the float range turns into infinity and is left out; one too small turns
        // into zero or a subnormal and is still compared.
        const auto narrow = static_cast<float>(value);
        if (std::isfinite(narrow)) {
            ASSERT_EQ(Ours(narrow), Library(narrow)) << narrow;
        }
    }
}

// "440.5" needs five characters and gets three. The error and the end pointer are what to_chars
// gives too, but the untouched "xxx" is a stricter demand, since the standard leaves the buffer's
// contents open in that case.
TEST(FloatCharsTest, ATooSmallBufferIsRefusedAndNothingIsWritten) {
    std::array<char, 3> buffer{'x', 'x', 'x'};
    const auto result = pellmara_compat::ShortestChars(buffer.data(), buffer.data() + buffer.size(), 440.5);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer.data() + buffer.size());
    EXPECT_EQ(std::string(buffer.data(), 3), "xxx");
}

TEST(FloatCharsTest, ReadingMatchesTheLibraryOnWhatItTakesAndWhatItRefuses) {
    // Covers whole numbers, texts read only in part and refused ones. "12abc" stops after two
    // characters, "1e" gives 1 and leaves the "e", and "0x10" gives 0 and stops at the "x". A
    // leading space or plus sign is refused, and "1e999" is out of range.
    for (const char* text : {"0",   "3",         "-2.5",  "0.25",   "1e3",    "1E-3", "12abc",   ".5", "5.",
                             "inf", "-infinity", "nan",   "0x10",   "1e",     "1e+",  "",        "-",  " 1",
                             "+1",  "abc",       "1e999", "-1e999", "1e-999", "3600", "0.000001"}) {
        // No text in the list reads as -7, so a value that was written can be told from one left
        // alone.
        double ours = -7.0;
        double library = -7.0;
        const char* end = text + std::strlen(text);
        const auto mine = pellmara_compat::ReadChars(text, end, ours);
        const auto theirs = std::from_chars(text, end, library);
        EXPECT_EQ(mine.ec, theirs.ec) << '"' << text << '"';
        // Compared as offsets into the text, which show where each reader stopped, on success and
        // on failure alike.
        EXPECT_EQ(mine.ptr - text, theirs.ptr - text) << '"' << text << '"';
        if (theirs.ec == std::errc()) {
            // NaN is not equal to itself, so it needs its own check.
            if (std::isnan(library)) {
                EXPECT_TRUE(std::isnan(ours)) << text;
            } else {
                EXPECT_EQ(ours, library) << text;
            }
        } else {
            EXPECT_EQ(ours, -7.0) << '"' << text << '"' << ": a refused text leaves the value";
        }
    }
}

}  // namespace
