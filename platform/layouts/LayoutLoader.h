#pragma once

// Layout files: scenes and templates as JSON, `assets/layouts/<Name>.json`.
//
//   {
//     "root": {
//       "name": "MainScene",                // required, no '/'
//       "active": true,                     // shown (default true)
//       "position": [0, 0],                 // centre relative to the parent's centre, y up
//       "size": [1920, 1080],               // layout units (default 100 x 100)
//       "stretch": true,                    // size follows the parent's
//       "scale": 1,                         // uniform
//       "rotation": 15,                     // z degrees, or [x, y, z]
//       "opacity": 1,
//       "tint": "#FFFFFF",                  // colour name or #RRGGBB[AA]
//       "properties": {"dialogId": 4},      // free text properties for game code
//       "image": {"sprite": "UI/panel.png", "color": "white", "nativeSize": false},
//       "text": {"text": "<b>Hi</b>", "fontSize": 36, "color": "white", "bold": false,
//                "wrap": true, "align": "center", "valign": "middle", "rich": true},
//       "button": {"interactable": true},
//       "toggle": {"isOn": false, "group": "SpeedGroup", "onGraphic": "On", "offGraphic": "Off",
//                  "interactable": true},
//       "toggleGroup": {"allowSwitchOff": false},
//       "textInput": {"characterLimit": 12, "text": "", "textElement": "Text",
//                     "placeholder": "Placeholder", "interactable": true},
//       "pointerHandlers": {"enabled": true},
//       "inputBlocker": {"blocking": true},
//       "template": "ScoreRow",             // build this element from a template
//       "comment": "ignored",
//       "children": [ … elements … ]
//     }
//   }
//
// A toggle's "group" names an element of the same file (anywhere in it) that
// has a toggleGroup; "onGraphic", "offGraphic", "textElement" and
// "placeholder" are paths relative to the element itself. With "template", the
// template file's root is the starting point: the element's other keys replace
// the template's (component objects are merged key by key) and its children
// come after the template's. Unknown keys are errors, so typos fail loudly.
// Elements nest at most 64 deep (templates included).
//
// Any error gives no tree and one message "<file>: <element path>: <what>",
// which is also logged.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/elements/Element.h"
#include "platform/layouts/LayoutBlueprint.h"

namespace platform {

class Resources;

struct LayoutResult {
    std::unique_ptr<Element> root;
    std::string error;  // empty on success

    bool Ok() const { return root != nullptr; }
};

class LayoutLoader {
public:
    static constexpr const char* LAYOUT_FOLDER = "layouts/";

    // Told of every layout file that cannot be built (after it is logged).
    using FailureHandler = std::function<void(const std::string& error)>;

    explicit LayoutLoader(Resources& resources) : mResources(resources) {}

    // Builds the tree of layouts/<name>.json.
    LayoutResult Load(const std::string& name);
    void SetFailureHandler(FailureHandler handler) { mOnFailure = std::move(handler); }
    // The layout files' names (without folder and extension), sorted; a folder
    // without layouts is reported as a failure and gives none.
    std::vector<std::string> LayoutNames();
    // Builds layouts/<name>.json once to see that it can be built, so that a
    // broken asset folder shows before a template is first needed; keeps none
    // of the images that only this build loaded. A failure is reported as by Load.
    bool Verify(const std::string& name);
    // Verify for every layout file; whether all were built.
    bool VerifyAll();
    // Builds a tree from JSON text; `fileLabel` names it in messages.
    LayoutResult Parse(std::string_view json, const std::string& fileLabel);
    // Builds the template <name> as the last child of `parent`; null (logged)
    // when it cannot be built.
    Element* Instantiate(const std::string& templateName, Element& parent);
    // The images that layouts/<name>.json in the asset folder `root` names
    // itself (templates are not followed), in file order; none when the file
    // cannot be read. Read before the engine starts, to decode them early.
    static std::vector<std::string> SpritesNamedIn(const std::string& root, const std::string& name);
    // Forgets the parsed files (they are re-read at the next use).
    void ClearCache() {
        mDocuments.clear();
        mBlueprints.clear();
    }

    static std::string FileOf(const std::string& name) { return std::string(LAYOUT_FOLDER) + name + ".json"; }

private:
    friend class LayoutBuilder;
    // The parsed file; throws a message on failure.
    const nlohmann::json& Document(const std::string& name);
    // A file's blueprint; none (with the message in `error`, logged) when it is not a layout.
    std::optional<ElementBlueprint> Compile(const nlohmann::json& document, const std::string& fileLabel,
                                            std::string& error);
    LayoutResult BuildFrom(const ElementBlueprint& blueprint, const std::string& fileLabel);

    Resources& mResources;
    FailureHandler mOnFailure;
    std::map<std::string, nlohmann::json, std::less<>> mDocuments;
    // Each file is read and checked once; a tree is built from its blueprint every time.
    std::map<std::string, ElementBlueprint, std::less<>> mBlueprints;
};

}  // namespace platform
