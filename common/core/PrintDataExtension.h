#pragma once

#include <ranges>
#include <stack>
#include <string>
#include <typeinfo>

#include "common/core/TextForm.h"
#include "common/core/TypeName.h"

namespace Game {

// One diagnostic text for a whole collection.
class PrintDataExtension {
public:
    static constexpr const char* STARS = "*********************************************\n";

    // Lists and arrays: every element; maps: the values only, in map order.
    template <std::ranges::input_range R>
    static std::string GetFormatedString(const R& collection) {
        std::string text = STARS;
        text += "[ Size[" + std::to_string(std::ranges::distance(collection)) + "] => elements [ ";
        for (const auto& element : collection) {
            if constexpr (requires { typename R::mapped_type; }) {
                text += ToText(element.second) + ",";  // a map contributes its values only
            } else {
                text += ToText(element) + ",";
            }
        }
        text += " ]";
        text += STARS;
        return text;
    }

    // Stacks: "<T[]>[count]" and then ",element" from top to bottom.
    template <class T, class Container>
    static std::string GetFormatedString(const std::stack<T, Container>& stack) {
        std::string text = "<" + SimpleTypeName(typeid(T)) + "[]>[" + std::to_string(stack.size()) + "]";
        auto copy = stack;
        while (!copy.empty()) {
            text += "," + ToText(copy.top());
            copy.pop();
        }
        return text;
    }
};

}  // namespace Game
