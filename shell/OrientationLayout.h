#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"

namespace Game {

// A second arrangement of a scene for windows taller than wide (a phone held
// upright): an element whose layout gives the property "portrait" as "x y" or
// "x y scale" takes that place and scale while the scene is taller than wide,
// and its own place otherwise; with "portraitSize" ("w h") it also takes that
// size (alone, it changes only the size: the place may be another's to keep). Upright places are drawn for a
// 9:16 canvas (DESIGN_HEIGHT units high; the canvas is always 1920 wide upright): in a less tall window (3:4,
// a square) the outermost placed elements are zoomed towards the centre until that design fits, and a taller
// one (9:21) keeps them as drawn, centred. Checked when the scene starts and whenever the window's shape
// changes, so a resized window re-arranges at once and a still one costs nothing.
class OrientationLayout : public platform::Component {
public:
    static constexpr const char* PROPERTY = "portrait";
    static constexpr const char* SIZE_PROPERTY = "portraitSize";
    static constexpr float DESIGN_HEIGHT = 1920.0f * 16.0f / 9.0f;

    // An element's upright place as its "portrait" property gives it, for
    // code that re-arranges a layout before this component reads it.
    struct UprightPlace {
        Vector2 at;
        std::string scale;  // as written; empty: none given
    };
    // False when the element has no upright place (or an unreadable one).
    static bool ReadUprightPlace(const platform::Element& element, UprightPlace& place);
    static void WriteUprightPlace(platform::Element& element, const UprightPlace& place);

    // Adds the component when some element of the scene names a portrait
    // place, arranged for the scene's shape now and after every change of `stage`'s view.
    static void AttachTo(platform::Element& sceneRoot, platform::Stage& stage);

    explicit OrientationLayout(platform::Element& sceneRoot);

    // Places every element for the scene's current shape (once per change of shape).
    void Apply();

private:
    struct Placement {
        platform::ElementRef element;
        bool outermost = true;  // no placed element above it: the zoom applies
        Vector2 landscape;
        float landscapeScale = 1.0f;
        Vector2 landscapeSize;
        std::optional<Vector2> portrait;  // none: only the size changes
        float portraitScale = 1.0f;
        std::optional<Vector2> portraitSize;
    };
    void Collect(platform::Element& element, bool insidePlaced);

    std::vector<Placement> mPlacements;
    std::optional<Vector2> mArrangedFor;  // the scene's size last arranged for
};

}  // namespace Game
