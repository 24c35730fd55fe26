#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace platform {

// Ids no other device or run makes: 128 random bits written as 32 lower-case
// hexadecimal digits. A generator of its own, seeded from the system's
// entropy, so that drawing ids never moves the game's seeded random source
// (a seeded run deals the same cards however many ids it made).
class RandomIdHelper {
public:
    static constexpr std::size_t LENGTH = 32;

    RandomIdHelper();

    std::string Next();

    // Whether `id` is of the form Next makes.
    static bool IsId(std::string_view id);

private:
    std::mt19937_64 mEngine;
};

}  // namespace platform
