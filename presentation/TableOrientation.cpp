/*
 * Fits the table to a canvas by reading both layouts once into lists of places and replaying the
 * matching list when the canvas changes. Read turns each layout entry into a place and passes
 * stretched elements to AddGroup, which computes their parts' positions in design units. Both
 * lists are built before Apply moves anything, so they start from the scene's own positions. Apply
 * then picks a list, derives one zoom and sets positions and scales, passing over elements that no
 * longer exist.
 */
#include "presentation/TableOrientation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/core/MyLogger.h"
#include "platform/Elements.h"

namespace Playing {

namespace {

// "x y" from a property; `fallback` when absent or unreadable (said once at load).
Game::Vector2 PairProperty(const platform::Element& element, const char* key, Game::Vector2 fallback) {
    const std::string text = element.GetProperty(key);
    if (text.empty()) {
        return fallback;
    }
    std::istringstream values(text);
    Game::Vector2 pair;
    // Both numbers must parse: "0.5" alone gives the fallback, while text after the second number
    // is ignored.
    if (!(values >> pair.x >> pair.y)) {
        Game::MyLogger::LogError(nullptr, "TableOrientation: " + element.Name() + " has " + key + " \"" +
                                              text + "\", not \"x y\"");
        return fallback;
    }
    return pair;
}

float NumberProperty(const platform::Element& element, const char* key, float fallback) {
    const std::string text = element.GetProperty(key);
    std::istringstream value(text);
    float number = fallback;
    if (!text.empty() && !(value >> number)) {
        Game::MyLogger::LogError(nullptr, "TableOrientation: " + element.Name() + " has " + key + " \"" +
                                              text + "\", not a number");
        // Returns the fallback explicitly because a failed extraction overwrites number with 0.
        return fallback;
    }
    return number;
}

}  // namespace

TableOrientation::TableOrientation(platform::Element& sceneRoot, const platform::Element& landscape,
                                   const platform::Element& portrait)
    : mArrangements{Read(sceneRoot, landscape), Read(sceneRoot, portrait)} {}

TableOrientation::Arrangement TableOrientation::Read(platform::Element& sceneRoot,
                                                     const platform::Element& layout) {
    Arrangement arrangement;
    arrangement.design = PairProperty(layout, "design", arrangement.design);
    // The cast drops the fraction and the floor is one row: "2.7" gives 2, "0" or "-1" gives 1.
    arrangement.hand.rows = std::max(1, static_cast<int>(NumberProperty(layout, "handRows", 1.0f)));
    arrangement.hand.widthShare = NumberProperty(layout, "handWidthShare", arrangement.hand.widthShare);
    for (const auto& entry : layout.Children()) {
        platform::Element* element = sceneRoot.FindChild(entry->Name());
        if (element == nullptr) {
            Game::MyLogger::LogWarning(nullptr, "TableOrientation: no " + entry->Name() + " in the table");
            continue;
        }
        const Game::Vector2 anchor = PairProperty(*entry, "anchor", {});
        if (element->Stretch()) {
            AddGroup(arrangement, *element, *entry, anchor);
        } else {
            arrangement.places.push_back(
                {element->Ref(), Kind::Plain, entry->Position(), entry->Scale(), anchor});
        }
    }
    return arrangement;
}

void TableOrientation::AddGroup(Arrangement& arrangement, platform::Element& group,
                                const platform::Element& entry, Game::Vector2 anchor) {
    // The position and scale given here are placeholders, as Apply puts a frame at the origin with
    // the zoom as its scale.
    arrangement.places.push_back({group.Ref(), Kind::GroupFrame, {}, 1.0f, {}});
    if (entry.GetProperty("frameOnly") == "true") {
        return;  // the cards' layer: its children come and go, the table places them
    }
    const std::string pivotName = entry.GetProperty("pivot");
    const platform::Element* pivot = pivotName.empty() ? nullptr : group.FindChild(pivotName);
    if (!pivotName.empty() && pivot == nullptr) {
        Game::MyLogger::LogWarning(nullptr, "TableOrientation: no " + pivotName + " in " + group.Name());
    }
    // Without a pivot, the parts scale about the group's origin.
    const Game::Vector2 centre = pivot != nullptr ? pivot->Position() : Game::Vector2{};
    const float scale = entry.Scale();
    for (const auto& part : group.Children()) {
        // The scene's own places are the parts' design: an arrangement moves and scales them.
        const Game::Vector2 designed = part->Position();
        const float designedScale = part->Scale();
        if (const platform::Element* own = entry.FindChild(part->Name())) {
            // The child's position replaces the computed one, so neither the entry's position nor
            // the pivot counts here. Scales still multiply: 1 designed, 0.8 for the group and 1.5
            // for the part give 1.2.
            arrangement.places.push_back({part->Ref(), Kind::GroupPart, own->Position(),
                                          designedScale * scale * own->Scale(), anchor});
        } else {
            // The pivot moves by the entry's position and the other parts keep their scaled
            // distance from it. With the pivot at x 100, an entry at 50 and scale 0.5, a part
            // designed at 140 lands at 100 + 50 + 40 * 0.5 = 170.
            arrangement.places.push_back({part->Ref(), Kind::GroupPart,
                                          centre + entry.Position() + (designed - centre) * scale,
                                          designedScale * scale, anchor});
        }
    }
}

bool TableOrientation::Apply(Game::Vector2 canvas) {
    // An empty canvas would give a zero zoom, which is divided by below.
    if (canvas.x <= 0.0f || canvas.y <= 0.0f) {
        return false;
    }
    // A square canvas counts as landscape.
    const bool portrait = canvas.y > canvas.x;
    const Arrangement& arrangement = mArrangements[portrait ? 1 : 0];
    const float zoom = std::min(canvas.x / arrangement.design.x, canvas.y / arrangement.design.y);
    // mZoom starts at 0, so the first call with an ordinary canvas does not match and places
    // everything.
    if (portrait == mPortrait && std::abs(zoom - mZoom) < 1e-5f && std::abs(canvas.x - mCanvas.x) < 1e-3f &&
        std::abs(canvas.y - mCanvas.y) < 1e-3f) {
        return false;
    }
    mPortrait = portrait;
    mZoom = zoom;
    // A 960 by 600 canvas with a 1920 by 1080 design zooms by min(0.5, 0.556) = 0.5 and measures
    // 1920 by 1200 units, leaving 0 by 120 spare. An anchor of 0.5 in y then shifts a part by 60
    // units.
    mCanvas = canvas;
    // The canvas in the arrangement's own units, and what it has beyond the design.
    const Game::Vector2 spare = canvas * (1.0f / zoom) - arrangement.design;
    for (const Place& place : arrangement.places) {
        platform::Element* element = place.element.Get();
        if (element == nullptr) {
            continue;
        }
        if (place.kind == Kind::GroupFrame) {
            element->SetPosition({});
            element->SetScale(zoom);
            continue;
        }
        const Game::Vector2 shifted =
            place.position + Game::Vector2{place.anchor.x * spare.x, place.anchor.y * spare.y};
        const bool inGroup = place.kind == Kind::GroupPart;
        // A group's part already inherits the zoom from its frame, so applying it here too would
        // count it twice. At zoom 0.5, a plain element at 100 is set to 50, while a part at 100
        // stays at 100 inside its frame.
        element->SetPosition(inGroup ? shifted : shifted * zoom);
        element->SetScale(inGroup ? place.scale : place.scale * zoom);
    }
    return true;
}

}  // namespace Playing
