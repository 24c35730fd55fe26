#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Server {

// How many wrong admin tokens an address may send: ATTEMPTS in a row, then one
// more every REFILL_MS. A wrong token in the sign-in form and in an
// Authorization header count alike. Safe from many threads.
class SignInLimit {
public:
    static constexpr std::int64_t ATTEMPTS = 5;
    static constexpr std::int64_t REFILL_MS = 60000;
    static constexpr std::size_t ADDRESSES = 100000;  // remembered at most; the oldest are forgotten

    // False while the address has used up its attempts.
    bool MayTry(const std::string& address, std::int64_t nowMs);
    void Failed(const std::string& address, std::int64_t nowMs);
    // Seconds until the address may try again (0: now).
    std::int64_t WaitSeconds(const std::string& address, std::int64_t nowMs);

private:
    struct Failures {
        std::int64_t count = 0;    // recent failures, one forgiven every REFILL_MS
        std::int64_t sinceMs = 0;  // when `count` was last brought up to date
    };
    Failures& Current(const std::string& address, std::int64_t nowMs);

    std::mutex mMutex;
    std::unordered_map<std::string, Failures> mAddresses;
};

}  // namespace Server
