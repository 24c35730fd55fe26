#pragma once

#include <string>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"

namespace platform {
class Element;
}

namespace Playing {

// How the table fills a window of any shape. It has two arrangements, the
// layouts "PlayingSceneLandscape" (a window wider than tall) and
// "PlayingScenePortrait" (taller than wide), each drawn for a design canvas
// (its root's property "design", "W H" in units). The table is zoomed until
// that canvas just fits the visible one (the zoom scales every part named, the
// cards' layer included, so a hand point is still a card point), and the
// canvas left over in one direction is shared out by anchors: an entry's
// property "anchor" ("ax ay", each from -0.5 to 0.5) keeps it that far
// towards the left/bottom or right/top edge, so a part anchored at 0.5 keeps
// its distance to the top edge whatever the height.
//
// An entry names an element of the scene. A plain element is placed at the
// entry's position with the entry's scale. A stretched one (a seat panel, the
// piles, the cards' layer) is a group: its parts move by the entry's position
// and keep their offsets from the part named by the entry's property "pivot",
// scaled by the entry's scale; the entry's children place single parts outright
// (their scale multiplies the group's); with the property "frameOnly" only the
// group's frame is zoomed (the cards' layer, whose cards the table places). The root's properties "handRows"
// and "handWidthShare" say how the player's hand is laid out in that arrangement.
class TableOrientation {
public:
    struct HandShape {
        int rows = 1;
        float widthShare = 0.75f;
        friend bool operator==(const HandShape&, const HandShape&) = default;
    };

    // `landscape` and `portrait` are the loaded layouts' roots (not part of the scene).
    TableOrientation(platform::Element& sceneRoot, const platform::Element& landscape,
                     const platform::Element& portrait);

    // Puts every named part where the canvas wants it; true when anything moved.
    bool Apply(Game::Vector2 canvas);
    bool IsPortrait() const { return mPortrait; }
    float Zoom() const { return mZoom; }
    HandShape Hand() const { return mPortrait ? mArrangements[1].hand : mArrangements[0].hand; }

private:
    // A group's own element is the zoomed frame of its parts; a plain element
    // sits in the scene's frame and takes the zoom itself.
    enum class Kind { GroupFrame, GroupPart, Plain };
    struct Place {
        platform::ElementRef element;
        Kind kind = Kind::Plain;
        Game::Vector2 position;  // in the design canvas
        float scale = 1.0f;
        Game::Vector2 anchor;
    };
    struct Arrangement {
        Game::Vector2 design{1920.0f, 1080.0f};
        HandShape hand;
        std::vector<Place> places;
    };
    static Arrangement Read(platform::Element& sceneRoot, const platform::Element& layout);
    static void AddGroup(Arrangement& arrangement, platform::Element& group, const platform::Element& entry,
                         Game::Vector2 anchor);

    Arrangement mArrangements[2];
    bool mPortrait = false;
    float mZoom = 0.0f;
    Game::Vector2 mCanvas;
};

}  // namespace Playing
