#include "presentation/ControllerRegistry.h"

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Element.h"

namespace Game {

namespace {

std::map<std::string, ControllerRegistry::Factory>& Factories() {
    static std::map<std::string, ControllerRegistry::Factory> factories;
    return factories;
}

}  // namespace

void ControllerRegistry::Register(const std::string& controllerName, Factory factory) {
    Factories()[controllerName] = std::move(factory);
}

void ControllerRegistry::Clear() {
    Factories().clear();
}

void ControllerRegistry::AttachAll(platform::Element& root, platform::Application& app) {
    // Children first; copy the list of children since a factory may add elements.
    std::vector<platform::Element*> children;
    for (const auto& child : root.Children()) {
        children.push_back(child.get());
    }
    for (auto* child : children) {
        AttachAll(*child, app);
    }
    if (!root.HasProperty(PROPERTY)) {
        return;
    }
    const std::string name = root.GetProperty(PROPERTY);
    const auto found = Factories().find(name);
    if (found == Factories().end()) {
        MyLogger::LogError(nullptr, "No controller named " + name + " for " + root.Path());
        return;
    }
    found->second(root, app);
}

}  // namespace Game
