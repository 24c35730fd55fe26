#pragma once

#include "platform/elements/Component.h"
#include "platform/elements/Sprite.h"

namespace platform {

// Draws a sprite over its element's rectangle, multiplied by a colour. Without
// any sprite it fills the rectangle with the colour (a plain panel or cover);
// a sprite that failed to load draws nothing.
class Image final : public Component {
public:
    using Component::Component;

    const Sprite& GetSprite() const { return mSprite; }
    void SetSprite(Sprite sprite);
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color);
    // Sizes the element to the sprite's pixel size (one unit per pixel).
    void SetNativeSize();

    void Draw(DrawContext& context) const override;

private:
    Sprite mSprite;
    Color mColor;
};

}  // namespace platform
