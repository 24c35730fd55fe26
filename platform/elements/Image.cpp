/*
 * Keeps a sprite and colour, reports changes to them, and draws from them on the next render.
 */
#include "platform/elements/Image.h"

#include "platform/elements/DrawContext.h"
#include "platform/elements/Element.h"

namespace platform {

void Image::SetSprite(Sprite sprite) {
    mSprite = std::move(sprite);
    MarkChanged();
}

void Image::SetColor(const Color& color) {
    // Setting an equal colour reports no change, so repeating it costs no redraw.
    if (!(mColor == color)) {
        mColor = color;
        MarkChanged();
    }
}

void Image::SetNativeSize() {
    // Without a valid sprite the element keeps its size.
    if (mSprite.IsValid()) {
        Owner().SetSize({static_cast<float>(mSprite.size.width), static_cast<float>(mSprite.size.height)});
    }
}

void Image::Draw(DrawContext& context) const {
    if (mSprite.IsValid()) {
        context.DrawSprite(mSprite, mColor);
    } else if (mSprite.path.empty()) {
        // Only an empty path counts as no sprite.
        context.FillElement(mColor);
    }
    // A sprite that failed to load draws nothing (its loader said why).
}

}  // namespace platform
