/*
 * Turns basic values into diagnostic text; both floating-point overloads share one template that
 * formats in the value's own type.
 */
#include "common/core/TextForm.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

namespace Game {

namespace {

template <class F>
std::string ShortestGeneral(F value) {
    std::array<char, 64> buffer{};
    // Without a precision this writes the fewest digits that read back to the same value: 0.1f
    // gives 0.1, where widening to double first would give 0.10000000149011612.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string ToText(std::string_view text) {
    return std::string(text);
}
std::string ToText(const char* text) {
    return text ? std::string(text) : std::string();
}
std::string ToText(bool value) {
    return value ? "True" : "False";
}
std::string ToText(float value) {
    return ShortestGeneral(value);
}
std::string ToText(double value) {
    return ShortestGeneral(value);
}
std::string ToText(long long value) {
    return std::to_string(value);
}
std::string ToText(unsigned long long value) {
    return std::to_string(value);
}
std::string ToText(const Vector2& point) {
    return fmt::format("({0:.1f}, {1:.1f})", point.x, point.y);
}

}  // namespace Game
