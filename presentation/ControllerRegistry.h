#pragma once

#include <functional>
#include <map>
#include <string>

namespace platform {
class Element;
}  // namespace platform

namespace Game {

class GameServices;

// Layouts name the controller of an element in its properties
// ("properties": {"controller": "ScoreScreenHandler"}); when a scene starts,
// AttachAll gives every such element its controller component. The app
// registers the factories once at start, so scenes stay plain data and a
// lower layer never needs to know the classes of a higher one. One registry
// per app, in its services.
class ControllerRegistry {
public:
    static constexpr const char* PROPERTY = "controller";

    using Factory = std::function<void(platform::Element& element, GameServices& services)>;

    void Register(const std::string& controllerName, Factory factory);
    void Clear();
    // Attaches controllers depth first in drawing order, children before their
    // parent, so a scene's main controller (on the root) finds its screens,
    // dialogs and panels already in place. An unknown name is logged and skipped.
    void AttachAll(platform::Element& root, GameServices& services) const;

private:
    std::map<std::string, Factory> mFactories;
};

}  // namespace Game
