#pragma once

#include <optional>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Component.h"
#include "platform/ElementRef.h"

namespace Game {

// A second arrangement of a scene for windows taller than wide (a phone held
// upright): an element whose layout gives the property "portrait" as "x y" or
// "x y scale" takes that place and scale while the scene is taller than wide,
// and its own place otherwise. Checked every frame, so a resized window
// re-arranges at once.
class OrientationLayout : public platform::Component {
public:
    static constexpr const char* PROPERTY = "portrait";

    // Adds the component when some element of the scene names a portrait place.
    static void AttachTo(platform::Element& sceneRoot);

    explicit OrientationLayout(platform::Element& sceneRoot);

    // Places every element for the scene's current shape (once per change of shape).
    void Apply();

private:
    struct Placement {
        platform::ElementRef element;
        Vector2 landscape;
        float landscapeScale = 1.0f;
        Vector2 portrait;
        float portraitScale = 1.0f;
    };
    void Collect(platform::Element& element);

    std::vector<Placement> mPlacements;
    std::optional<bool> mPortrait;
};

}  // namespace Game
