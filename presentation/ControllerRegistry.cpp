/*
 * Maps names to factories and walks an element tree, running for each element that has the
 * controller property the factory found under its value. Lookup happens during the walk, so
 * factories must be registered before it.
 */
#include "presentation/ControllerRegistry.h"

#include <vector>

#include "common/core/MyLogger.h"
#include "platform/Elements.h"

namespace Game {

void ControllerRegistry::Register(const std::string& controllerName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    mFactories[controllerName] = std::move(factory);
}

void ControllerRegistry::Clear() {
    mFactories.clear();
}

void ControllerRegistry::AttachAll(platform::Element& root, GameServices& services) const {
    // Children first; copy the list of children since a factory may add elements.
    std::vector<platform::Element*> children;
    for (const auto& child : root.Children()) {
        children.push_back(child.get());
    }
    // These pointers own nothing, so a factory must not destroy a sibling still waiting here.
    for (auto* child : children) {
        AttachAll(*child, services);
    }
    if (!root.HasProperty(PROPERTY)) {
        return;
    }
    const std::string name = root.GetProperty(PROPERTY);
    const auto found = mFactories.find(name);
    if (found == mFactories.end()) {
        MyLogger::LogError(nullptr, "No controller named " + name + " for " + root.Path());
        return;
    }
    found->second(root, services);
}

}  // namespace Game
