#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Game {

// One analytics parameter: a name with a text or an integer value.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;

    // "name:value", as a parameter list prints in log lines.
    std::string ToString() const {
        return name + ":" +
               std::visit(
                   [](const auto& v) -> std::string {
                       if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                           return v;
                       } else {
                           return std::to_string(v);
                       }
                   },
                   value);
    }

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// One analytics event: a name and its parameters, in order.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

}  // namespace Game
