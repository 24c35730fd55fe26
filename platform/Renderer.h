#pragma once

#include "platform/Backend.h"
#include "platform/ViewMapping.h"

namespace platform {

class Element;
class Resources;
class Stage;

// Draws the stage: the scene root, then the persistent root above it, each
// element before its children, children in sibling order. Hidden subtrees are
// skipped; tint and opacity are multiplied down the tree. An element whose
// component clips (a scroll area) cuts its own and its subtree's drawing to
// its rectangle, within any clip above it.
class Renderer {
public:
    Renderer(Backend& backend, Resources& resources) : mBackend(backend), mResources(resources) {}

    void Render(Stage& stage, const ViewMapping& view, const Color& clear);

private:
    void DrawTree(const Element& element, const ViewMapping& view, const struct TreeState& parent);

    Backend& mBackend;
    Resources& mResources;
};

}  // namespace platform
