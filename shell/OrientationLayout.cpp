/*
 * Keeps two sets of position, scale and size for the elements of a scene and switches between them
 * by the scene's shape. AttachTo adds the component only if some element has a portrait place; the
 * constructor then walks the tree once through Collect, and Apply picks a set, first from AttachTo
 * and later from the view listener. The landscape values are read from the live elements, so
 * Collect has to run before the first Apply moves them. Later edits to the properties are not
 * picked up.
 */
#include "shell/OrientationLayout.h"

#include <algorithm>
#include <sstream>

#include "common/core/MyLogger.h"
#include "platform/Elements.h"

namespace Game {

namespace {

bool HasText(const std::string* value) {
    return value != nullptr && !value->empty();
}

bool HasPortraitPlace(const platform::Element& element) {
    if (HasText(element.FindProperty(OrientationLayout::PROPERTY))) {
        return true;
    }
    for (const auto& child : element.Children()) {
        if (HasPortraitPlace(*child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// "10 20 0.5" gives at (10, 20) and scale "0.5"; "10" alone returns false. On false, place.at may
// already be overwritten, so use it only after true.
bool OrientationLayout::ReadUprightPlace(const platform::Element& element, UprightPlace& place) {
    std::istringstream values(element.GetProperty(PROPERTY));
    if (!(values >> place.at.x >> place.at.y)) {
        return false;
    }
    place.scale.clear();
    values >> place.scale;
    return true;
}

// Takes effect only before AttachTo, since the component reads the property once, in its
// constructor.
void OrientationLayout::WriteUprightPlace(platform::Element& element, const UprightPlace& place) {
    std::ostringstream text;
    text << place.at.x << ' ' << place.at.y;
    if (!place.scale.empty()) {
        text << ' ' << place.scale;
    }
    element.SetProperty(PROPERTY, text.str());
}

void OrientationLayout::AttachTo(platform::Element& sceneRoot, platform::Stage& stage) {
    if (!HasPortraitPlace(sceneRoot)) {
        return;
    }
    sceneRoot.AddComponent<OrientationLayout>().Apply();
    stage.AddViewListener(sceneRoot.Ref(), [root = sceneRoot.Ref()] {
        if (platform::Element* element = root.Get()) {
            if (auto* layout = element->GetComponent<OrientationLayout>()) {
                layout->Apply();
            }
        }
    });
}

OrientationLayout::OrientationLayout(platform::Element& sceneRoot) : platform::Component(sceneRoot) {
    Collect(sceneRoot, false);
}

void OrientationLayout::Collect(platform::Element& element, bool insidePlaced) {
    const std::string* place = element.FindProperty(PROPERTY);
    const std::string* size = element.FindProperty(SIZE_PROPERTY);
    if (!HasText(place) && !HasText(size)) {
        for (const auto& child : element.Children()) {
            Collect(*child, insidePlaced);
        }
        return;
    }
    Placement placement;
    placement.element = element.Ref();
    placement.outermost = !insidePlaced;
    placement.landscape = element.Position();
    placement.landscapeScale = element.Scale();
    placement.landscapeSize = element.Size();
    if (HasText(place)) {
        std::istringstream values(*place);
        Vector2 portrait;
        if (values >> portrait.x >> portrait.y) {
            placement.portrait = portrait;
            // With no third number nothing is extracted, and portraitScale keeps its 1.0f.
            values >> placement.portraitScale;  // optional
        } else {
            MyLogger::LogError(this,
                               "portrait place of " + element.Name() + " is not \"x y [scale]\": " + *place);
        }
    }
    if (HasText(size)) {
        std::istringstream values(*size);
        Vector2 portraitSize;
        if (values >> portraitSize.x >> portraitSize.y) {
            placement.portraitSize = portraitSize;
        } else {
            MyLogger::LogError(this, "portrait size of " + element.Name() + " is not \"w h\": " + *size);
        }
    }
    if (placement.portrait || placement.portraitSize) {
        mPlacements.push_back(placement);
    }
    for (const auto& child : element.Children()) {
        // Only a readable place marks the subtree as placed. A size alone does not, so a placed
        // child below it can still be outermost and get the zoom.
        Collect(*child, insidePlaced || placement.portrait);
    }
}

void OrientationLayout::Apply() {
    const Vector2 size = Owner().Size();
    // Before the first call mArrangedFor is empty and equals no size, so that call always
    // arranges.
    if (mArrangedFor == size) {
        return;
    }
    mArrangedFor = size;
    const bool portrait = size.y > size.x;
    // An upright scene of 1920 x 2560 gives 2560 / 3413.3 = 0.75: an outermost place of (100, 400)
    // at scale 1 becomes (75, 300) at 0.75. Placed elements further in keep 1.0, because the scale
    // of the placed ancestor already shrinks them.
    const float zoom = portrait ? std::min(1.0f, size.y / DESIGN_HEIGHT) : 1.0f;
    for (const Placement& placement : mPlacements) {
        platform::Element* element = placement.element.Get();
        if (element == nullptr) {
            continue;
        }
        if (placement.portraitSize) {
            element->SetSize(portrait ? *placement.portraitSize : placement.landscapeSize);
        }
        if (!placement.portrait) {
            continue;  // its place is someone else's (a scroll area's content)
        }
        const float outerZoom = portrait && placement.outermost ? zoom : 1.0f;
        element->SetPosition(portrait ? *placement.portrait * outerZoom : placement.landscape);
        element->SetScale((portrait ? placement.portraitScale : placement.landscapeScale) * outerZoom);
    }
}

}  // namespace Game
