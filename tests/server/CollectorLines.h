/*
 * Builds collector records from plain test values, giving the optional line origin and parameters
 * empty defaults.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "server/Records.h"

// Collector lines made in a test, with what a line may carry beside its text.
namespace ServerTest {

inline Server::AnalyticsRecord Event(std::string time, std::string name, std::int64_t receivedMs,
                                     Server::LineOrigin origin = {},
                                     std::vector<std::pair<std::string, std::string>> parameters = {}) {
    std::string params = "[";
    for (const auto& [key, value] : parameters) {
        // A size above 1 means a pair already follows the opening bracket, so a comma goes first.
        // One pair gives [["event","Opened"]], none gives []. Keys and values go in unescaped, so
        // they must hold no quotes.
        params += (params.size() > 1 ? ",[\"" : "[\"") + key + "\",\"" + value + "\"]";
    }
    params += "]";
    return {std::move(time), std::move(name), params, receivedMs, std::move(origin), std::move(parameters)};
}

inline Server::CrashRecord Crash(std::string time, std::string kind, std::string text,
                                 std::int64_t receivedMs, Server::LineOrigin origin = {}) {
    return {std::move(time), std::move(kind), std::move(text), receivedMs, std::move(origin)};
}

}  // namespace ServerTest
