#include "shell/OrientationLayout.h"

#include <sstream>

#include "common/core/MyLogger.h"
#include "platform/Element.h"

namespace Game {

namespace {

bool HasPortraitPlace(const platform::Element& element) {
    if (!element.GetProperty(OrientationLayout::PROPERTY).empty()) {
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
    Collect(sceneRoot);
}

void OrientationLayout::Collect(platform::Element& element) {
    const std::string place = element.GetProperty(PROPERTY);
    if (!place.empty()) {
        std::istringstream values(place);
        Placement placement{element.Ref(), element.Position(), element.Scale(), {}, 1.0f};
        if (values >> placement.portrait.x >> placement.portrait.y) {
            values >> placement.portraitScale;  // optional
            mPlacements.push_back(placement);
        } else {
            MyLogger::LogError(this,
                               "portrait place of " + element.Name() + " is not \"x y [scale]\": " + place);
        }
    }
    for (const auto& child : element.Children()) {
        Collect(*child);
    }
}

void OrientationLayout::Apply() {
    const Vector2 size = Owner().Size();
    const bool portrait = size.y > size.x;
    if (mPortrait == portrait) {
        return;
    }
    mPortrait = portrait;
    for (const Placement& placement : mPlacements) {
        if (platform::Element* element = placement.element.Get()) {
            element->SetPosition(portrait ? placement.portrait : placement.landscape);
            element->SetScale(portrait ? placement.portraitScale : placement.landscapeScale);
        }
    }
}

}  // namespace Game
