#pragma once

#include <vector>

#include "common/core/Vector2.h"
#include "platform/ElementRef.h"

namespace platform {
class Element;
}

namespace Playing {

// The table's two arrangements: the scene's own (a wide window) and, for a
// window taller than wide, the places of the "PlayingScenePortrait" layout:
// seats stacked from the top robot down to the player's hand, the buttons
// along the top edge. That layout names the scene's elements; an entry for a
// stretched one (a seat panel) moves all of its parts by the entry's
// position, the entry's children placing single parts outright. Its y values are for
// a canvas `referenceHeight` tall and stretch with a taller one.
class TableOrientation {
public:
    // `portrait` is the loaded layout's root (not part of the scene).
    TableOrientation(platform::Element& sceneRoot, const platform::Element& portrait);

    // Puts every named part where the canvas wants it; true when anything moved.
    bool Apply(Game::Vector2 canvas);
    bool IsPortrait() const { return mPortrait; }

private:
    struct Place {
        platform::ElementRef element;
        Game::Vector2 landscape;
        Game::Vector2 portrait;
    };
    void Add(platform::Element& element, Game::Vector2 portrait);

    std::vector<Place> mPlaces;
    float mReferenceHeight = 1.0f;
    bool mPortrait = false;
    float mStretch = 1.0f;
};

}  // namespace Playing
