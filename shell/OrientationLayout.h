#pragma once

#include <optional>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Component.h"
#include "platform/ElementRef.h"
#include "platform/Stage.h"

namespace Game {

// A second arrangement of a scene for windows taller than wide (a phone held
// upright): an element whose layout gives the property "portrait" as "x y" or
// "x y scale" takes that place and scale while the scene is taller than wide,
// and its own place otherwise. Checked when the scene starts and whenever the
// window's shape changes, so a resized window re-arranges at once and a still
// one costs nothing.
class OrientationLayout : public platform::Component {
public:
    static constexpr const char* PROPERTY = "portrait";

    // Adds the component when some element of the scene names a portrait
    // place, arranged for the scene's shape now and after every change of `stage`'s view.
    static void AttachTo(platform::Element& sceneRoot, platform::Stage& stage);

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
