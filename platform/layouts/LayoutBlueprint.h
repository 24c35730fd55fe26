#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/elements/Element.h"
#include "platform/text/TextLayout.h"

namespace platform {

// One layout file read and checked once (templates expanded): plain values
// that the builder turns into an element tree as often as it is needed, with
// no JSON left to walk. Images are loaded, and references between elements
// resolved, each time a tree is built.
struct ElementBlueprint {
    struct ImageSpec {
        std::optional<std::string> sprite;
        Color color;
        bool nativeSize = false;
    };
    struct TextSpec {
        bool rich = true;
        std::string text;
        float fontSize = 0.0f;
        Color color;
        bool bold = false;
        bool wrap = true;
        HorizontalAlign horizontal = HorizontalAlign::Center;
        VerticalAlign vertical = VerticalAlign::Middle;
        TextFit fit = TextFit::Overflow;
    };
    struct ToggleSpec {
        bool isOn = false;
        bool interactable = true;
    };
    struct TextInputSpec {
        std::size_t characterLimit = 0;
        std::string text;
        bool interactable = true;
    };
    // A reference to another element by name or path, resolved once the tree
    // is whole: "group" (a toggle's group, by name anywhere in the file) or
    // "onGraphic", "offGraphic", "textElement", "placeholder", "content",
    // "bar", "moreBelow" (paths relative to the owner).
    struct Link {
        std::string key;
        std::string target;
    };

    std::string name;
    std::string path;  // for messages
    bool active = true;
    Vector2 position;
    std::optional<Vector2> size;  // none: the element's own default
    bool stretch = false;
    float scale = 1.0f;
    float opacity = 1.0f;
    Color tint;
    std::optional<float> rotationZ;    // "rotation": a number
    std::optional<Rotation> rotation;  // "rotation": [x, y, z]
    std::vector<std::pair<std::string, std::string>> properties;
    // The components, added in this order.
    std::optional<ImageSpec> image;
    std::optional<TextSpec> text;
    std::optional<bool> button;       // interactable
    std::optional<bool> toggleGroup;  // allow switch off
    std::optional<ToggleSpec> toggle;
    std::optional<TextInputSpec> textInput;
    std::optional<bool> pointerHandlers;  // enabled
    std::optional<bool> inputBlocker;     // blocking
    std::optional<float> scrollArea;      // wheel step
    std::vector<Link> links;              // in the order they are resolved
    std::vector<ElementBlueprint> children;
};

}  // namespace platform
