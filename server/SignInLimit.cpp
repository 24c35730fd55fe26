/*
 * Keeps a count of failures per address and forgives one for each REFILL_MS that passes. The
 * public methods lock mMutex and then call Current, which relies on that lock and brings the entry
 * up to date first.
 */
#include "server/SignInLimit.h"

#include <algorithm>

namespace Server {

SignInLimit::Failures& SignInLimit::Current(const std::string& address, std::int64_t nowMs) {
    auto found = mAddresses.find(address);
    if (found == mAddresses.end()) {
        if (mAddresses.size() >= ADDRESSES) {
            mAddresses.erase(mAddresses.begin());
        }
        found = mAddresses.emplace(address, Failures{0, nowMs}).first;
    }
    auto& failures = found->second;
    const auto forgiven = std::max<std::int64_t>(0, nowMs - failures.sinceMs) / REFILL_MS;
    if (forgiven > 0) {
        failures.count = std::max<std::int64_t>(0, failures.count - forgiven);
        // Moves on by whole periods only, so a remainder is kept: after 2.5 periods two failures
        // are forgiven and the half counts towards the next.
        failures.sinceMs += forgiven * REFILL_MS;
    }
    if (failures.count == 0) {
        failures.sinceMs = nowMs;
    }
    return failures;
}

bool SignInLimit::MayTry(const std::string& address, std::int64_t nowMs) {
    std::lock_guard lock(mMutex);
    const bool may = Current(address, nowMs).count < ATTEMPTS;
    if (mAddresses.at(address).count == 0) {
        mAddresses.erase(address);  // nothing to remember
    }
    return may;
}

void SignInLimit::Failed(const std::string& address, std::int64_t nowMs) {
    std::lock_guard lock(mMutex);
    ++Current(address, nowMs).count;
}

std::int64_t SignInLimit::WaitSeconds(const std::string& address, std::int64_t nowMs) {
    std::lock_guard lock(mMutex);
    const auto& failures = Current(address, nowMs);
    if (failures.count < ATTEMPTS) {
        return 0;
    }
    // Time until the next failure is forgiven, rounded up: 1500 ms left gives 2 seconds.
    return (failures.sinceMs + REFILL_MS - nowMs + 999) / 1000;
}

}  // namespace Server
