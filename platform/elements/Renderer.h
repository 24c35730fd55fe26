#pragma once

#include <cstdint>
#include <optional>

#include "platform/Driver.h"
#include "platform/elements/ViewMapping.h"

namespace platform {

class Element;
class Resources;
class Stage;

// Draws the stage: the scene root, then the persistent root above it, each
// element before its children, children in sibling order. Hidden subtrees are
// skipped; tint and opacity are multiplied down the tree. An element whose
// component clips (a scroll area) cuts its own and its subtree's drawing to
// its rectangle, within any clip above it. The children of an element that
// composes them are drawn into an image of their own, kept by the driver
// while they stay the same, and that image is drawn in their place.
//
// Above everything, the keyboard focus ring is drawn around the focused
// element's rectangle (its bounding box when turned) while the focus shows.
class Renderer {
public:
    // The ring, in layout units: a gold band between two dark edges, a gap off the element.
    static constexpr float FOCUS_RING_BAND = 6.0f;
    static constexpr float FOCUS_RING_EDGE = 2.0f;
    static constexpr float FOCUS_RING_GAP = 4.0f;
    static constexpr Color FOCUS_RING_COLOR = Color::FromBytes(255, 204, 51);
    static constexpr Color FOCUS_RING_EDGE_COLOR = Color::FromBytes(20, 20, 20, 0.85f);

    Renderer(Driver& driver, Resources& resources) : mDriver(driver), mResources(resources) {}

    void Render(Stage& stage, const ViewMapping& view, const Color& clear);

private:
    void DrawFocusRing(const Element& element, const ViewMapping& view,
                       const std::optional<PixelRect>& screenClip);
    void DrawTree(const Element& element, const ViewMapping& view, const struct TreeState& parent);
    void DrawChildren(const Element& element, const ViewMapping& view, const TreeState& state);
    // Draws the children of a composing element as one image; false when they
    // must be drawn directly (turned about x or y, too large, or the driver
    // keeps no image now).
    bool DrawComposed(const Element& element, const ViewMapping& view, const TreeState& state);

    Driver& mDriver;
    Resources& mResources;
    std::uint64_t mRevisions = 0;  // hands out the revisions of composed drawings
};

}  // namespace platform
