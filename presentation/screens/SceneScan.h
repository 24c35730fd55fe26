#pragma once

#include <vector>

#include "platform/Element.h"

namespace Game::SceneScan {

// Every component of type T in the tree under `root` (hidden elements
// included), depth first in drawing order, with their elements' references.
template <class T>
void Collect(const platform::Element& root, std::vector<T*>& found,
             std::vector<platform::ElementRef>& elements) {
    for (const auto& child : root.Children()) {
        for (const auto& component : child->Components()) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
                elements.push_back(child->Ref());
            }
        }
        Collect(*child, found, elements);
    }
}

}  // namespace Game::SceneScan
