#pragma once

namespace platform {
class Element;
}  // namespace platform

namespace Game {

class TransformExtension {
public:
    // Destroys every child of the container, with everything inside it.
    static void RemoveAllViews(platform::Element& container);
};

}  // namespace Game
