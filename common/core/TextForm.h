#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/core/Vector2.h"

namespace Game {

// The text form of a value as diagnostic lines print it: strings as they are,
// booleans as "True"/"False", numbers in shortest general form, points as
// "(x.x, y.y)", objects through their ToString(), absent values as empty text.
std::string ToText(std::string_view text);
std::string ToText(const char* text);
std::string ToText(bool value);
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(long long value);
std::string ToText(unsigned long long value);
std::string ToText(const Vector2& point);

template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string ToText(T value) {
    if constexpr (std::is_signed_v<T>) {
        return ToText(static_cast<long long>(value));
    } else {
        return ToText(static_cast<unsigned long long>(value));
    }
}

template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};

template <HasToString T>
std::string ToText(const T& value) {
    return value.ToString();
}

template <class T>
std::string ToText(const T* value) requires(!std::same_as<std::remove_cv_t<T>, char>) {
    return value ? ToText(*value) : std::string();
}

template <class T>
std::string ToText(const std::unique_ptr<T>& value) {
    return ToText(value.get());
}

template <class T>
std::string ToText(const std::optional<T>& value) {
    return value ? ToText(*value) : std::string();
}

inline std::string ToText(std::nullptr_t) {
    return {};
}

}  // namespace Game
