#pragma once

#include "platform/Backend.h"
#include "platform/Sprite.h"
#include "platform/Transform2D.h"
#include "platform/ViewMapping.h"

namespace platform {

class Resources;

// What a component sees while it draws: the backend, the view mapping, the
// fonts, and the state of the element being drawn (its world transform, the
// tint and opacity accumulated down the tree, its size).
class DrawContext {
public:
    DrawContext(Backend& backend, const ViewMapping& view, Resources& resources)
        : mBackend(backend), mView(view), mResources(resources) {}

    Backend& GetBackend() const { return mBackend; }
    const ViewMapping& View() const { return mView; }
    Resources& GetResources() const { return mResources; }

    // The element being drawn.
    Transform2D world;
    Color tint;
    float opacity = 1.0f;
    Vector2 size;

    // Draws a sprite over the element's rectangle (rotation and scale honoured).
    void DrawSprite(const Sprite& sprite, const Color& color) const;
    // Fills the element's rectangle. The backend fills axis-aligned rectangles
    // only, so a turned element fills its bounding box.
    void FillElement(const Color& color) const;

private:
    Backend& mBackend;
    const ViewMapping& mView;
    Resources& mResources;
};

}  // namespace platform
