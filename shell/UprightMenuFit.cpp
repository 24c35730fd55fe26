/*
 * Rewrites the upright sizes and places kept as element properties, so that a panel or a row of
 * buttons closes up around hidden parts. Each change reads the property, computes and writes it
 * back; an element without the property is left as it is. The results replace the values they were
 * computed from, so a second call with the same arguments shrinks or moves things again.
 */
#include "shell/UprightMenuFit.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "shell/OrientationLayout.h"

namespace Game {

namespace {

// An upright size ("portraitSize" as "w h"); false when there is none.
bool ReadUprightSize(const platform::Element& element, Vector2& size) {
    const std::string* text = element.FindProperty(OrientationLayout::SIZE_PROPERTY);
    if (text == nullptr) {
        return false;
    }
    std::istringstream values(*text);
    // Both numbers must parse. After a failure size may hold a partial result, so callers use it
    // only when this returns true.
    return static_cast<bool>(values >> size.x >> size.y);
}

void WriteUprightSize(platform::Element& element, Vector2 size) {
    std::ostringstream text;
    text << size.x << ' ' << size.y;
    element.SetProperty(OrientationLayout::SIZE_PROPERTY, text.str());
}

void MoveUpright(platform::Element& element, Vector2 by) {
    OrientationLayout::UprightPlace place;
    if (OrientationLayout::ReadUprightPlace(element, place)) {
        place.at = place.at + by;
        OrientationLayout::WriteUprightPlace(element, place);
    }
}

void WidenUpright(platform::Element& element, float by) {
    Vector2 size;
    if (ReadUprightSize(element, size)) {
        WriteUprightSize(element, {size.x + by, size.y});
    }
}

}  // namespace

void UprightMenuFit::Shrink(platform::Element& panel, const std::vector<const platform::Element*>& above,
                            float freed) {
    Vector2 size;
    // A panel without an upright size returns before the loop, so its children are not moved
    // inside a panel that kept its height.
    if (freed <= 0.0f || !ReadUprightSize(panel, size)) {
        return;
    }
    WriteUprightSize(panel, {size.x, size.y - freed});
    for (const auto& child : panel.Children()) {
        // Matched by address against the direct children; an element deeper in the panel has no
        // effect when listed in above.
        const bool isAbove = std::find(above.begin(), above.end(), child.get()) != above.end();
        // With freed = 40, a panel 600 high becomes 560 and each edge comes in by 20. Parts above
        // move by -20 and the others by +20, which closes the 40 between them.
        MoveUpright(*child, {0.0f, isAbove ? -freed * 0.5f : freed * 0.5f});
    }
}

void UprightMenuFit::SpreadAroundHidden(platform::Element& left, const platform::Element& middle,
                                        platform::Element& right) {
    OrientationLayout::UprightPlace leftAt;
    OrientationLayout::UprightPlace middleAt;
    OrientationLayout::UprightPlace rightAt;
    Vector2 leftSize;
    Vector2 middleSize;
    Vector2 rightSize;
    if (!OrientationLayout::ReadUprightPlace(left, leftAt) ||
        !OrientationLayout::ReadUprightPlace(middle, middleAt) ||
        !OrientationLayout::ReadUprightPlace(right, rightAt) || !ReadUprightSize(left, leftSize) ||
        !ReadUprightSize(middle, middleSize) || !ReadUprightSize(right, rightSize)) {
        return;  // not a row drawn upright: leave it
    }
    // Places are centres, so edges lie half a width away. Three buttons 100 wide at -120, 0 and
    // 120 give a row from -170 to 170, a gap of 20 and a new width of (340 - 20) / 2 = 160. The
    // new centres are -90 and 90, and the gap of 20 remains between them.
    const float rowLeft = leftAt.at.x - leftSize.x * 0.5f;
    const float rowRight = rightAt.at.x + rightSize.x * 0.5f;
    const float gap = (middleAt.at.x - middleSize.x * 0.5f) - (leftAt.at.x + leftSize.x * 0.5f);
    const float width = (rowRight - rowLeft - gap) * 0.5f;
    const auto place = [width](platform::Element& button, OrientationLayout::UprightPlace at, float oldWidth,
                               float centre) {
        at.at.x = centre;
        OrientationLayout::WriteUprightPlace(button, at);
        WidenUpright(button, width - oldWidth);
        // Parts grow by the same amount as the button instead of taking its width, so a label
        // narrower than its button keeps the difference.
        for (const auto& part : button.Children()) {
            WidenUpright(*part, width - oldWidth);
        }
    };
    place(left, leftAt, leftSize.x, rowLeft + width * 0.5f);
    place(right, rightAt, rightSize.x, rowRight - width * 0.5f);
}

}  // namespace Game
