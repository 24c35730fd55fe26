#pragma once

#include "platform/Driver.h"
#include "platform/elements/Sprite.h"
#include "platform/elements/Transform2D.h"
#include "platform/elements/ViewMapping.h"

namespace platform {

class Resources;

// What a component sees while it draws: the driver, the view mapping, the
// fonts, and the state of the element being drawn (its world transform, the
// tint and opacity accumulated down the tree, its size).
class DrawContext {
public:
    DrawContext(Driver& driver, const ViewMapping& view, Resources& resources)
        : mDriver(driver), mView(view), mResources(resources) {}

    Driver& GetDriver() const { return mDriver; }
    const ViewMapping& View() const { return mView; }
    Resources& GetResources() const { return mResources; }

    // The element being drawn.
    Transform2D world;
    Color tint;
    float opacity = 1.0f;
    Vector2 size;

    // Draws a sprite over the element's rectangle (rotation and scale honoured).
    void DrawSprite(const Sprite& sprite, const Color& color) const;
    // Fills the element's rectangle. The driver fills axis-aligned rectangles
    // only, so a turned element fills its bounding box.
    void FillElement(const Color& color) const;

private:
    Driver& mDriver;
    const ViewMapping& mView;
    Resources& mResources;
};

}  // namespace platform
