/*
 * Draws ids from a private random engine and checks the form of ids that come from elsewhere. Next
 * and IsId must agree on the digits and on LENGTH, or a stored id would be turned down when read
 * back.
 */
#include "platform/device/RandomIdHelper.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

// A seed of 256 bits: with one of 32, two devices would soon draw the same ids.
std::mt19937_64 SeededFromEntropy() {
    std::random_device entropy;
    std::array<std::uint32_t, 8> words{};
    for (std::uint32_t& word : words) {
        word = entropy();
    }
    std::seed_seq seed(words.begin(), words.end());
    return std::mt19937_64(seed);
}

}  // namespace

RandomIdHelper::RandomIdHelper() : mEngine(SeededFromEntropy()) {}

std::string RandomIdHelper::Next() {
    constexpr const char* HEX = "0123456789abcdef";
    std::string id;
    id.reserve(LENGTH);
    // Two draws of 64 bits give 16 digits each, 32 in all. The lowest four bits go first, so a
    // draw ending in 0x3a starts with "a3".
    for (int half = 0; half < 2; ++half) {
        std::uint64_t bits = mEngine();
        for (int digit = 0; digit < 16; ++digit, bits >>= 4) {
            id += HEX[bits & 0xf];
        }
    }
    return id;
}

bool RandomIdHelper::IsId(std::string_view id) {
    return id.size() == LENGTH && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace platform
