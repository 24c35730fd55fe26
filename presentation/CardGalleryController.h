#pragma once

#include <vector>

#include "platform/Elements.h"

namespace platform {
class Application;
}

namespace Playing {

class CardWidget;

// The deck laid out face up on the felt in deck order: a few cards lie face
// down, a few carry the hint tint, and pressing a face-up card makes it grow.
// Shown by the "CardGallery" scene.
class CardGalleryController final : public platform::Component {
public:
    static constexpr const char* SCENE = "CardGallery";
    static constexpr float CARD_SCALE = 0.72f;

    CardGalleryController(platform::Element& sceneRoot, platform::Application& app);

    const std::vector<CardWidget*>& Cards() const { return mCards; }

private:
    std::vector<CardWidget*> mCards;
};

}  // namespace Playing
