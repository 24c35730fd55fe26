#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Game {

// One analytics parameter: a name with a text or an integer value.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// One analytics event: a name and its parameters, in order.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

}  // namespace Game
