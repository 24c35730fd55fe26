/*
 * Closes the gaps that hidden rows leave in a column by moving each later shown row into the next
 * free place. CloseRanks first records where every row was drawn, then walks the rows in the order
 * given, which must be top down, and has MoveRow shift the shown ones.
 */
#include "shell/MenuRows.h"

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "shell/OrientationLayout.h"

namespace Game {

namespace {

// The walk stops before the column itself, so an inactive column does not make its rows count as
// hidden.
bool IsShownWithin(const platform::Element& part, const platform::Element& column) {
    for (const platform::Element* element = &part; element != nullptr && element != &column;
         element = element->Parent()) {
        if (!element->IsActiveSelf()) {
            return false;
        }
    }
    return true;
}

// A row's place: its first part's height, wide and upright.
struct RowPlace {
    float wideY = 0.0f;
    float uprightY = 0.0f;
    // Whether the first part has an upright place; uprightY is used only when this is true.
    bool upright = false;
};

RowPlace PlaceOf(const MenuRows::Row& row) {
    RowPlace place;
    place.wideY = row.front()->Position().y;
    OrientationLayout::UprightPlace upright;
    place.upright = OrientationLayout::ReadUprightPlace(*row.front(), upright);
    place.uprightY = upright.at.y;
    return place;
}

void MoveRow(const MenuRows::Row& row, const RowPlace& from, const RowPlace& to) {
    for (platform::Element* part : row) {
        const Vector2 wide = part->Position();
        // Shifting by the difference keeps the parts' offsets within the row: from height 100 to
        // 160, a part at 95 goes to 155.
        part->SetPosition({wide.x, wide.y + to.wideY - from.wideY});
        OrientationLayout::UprightPlace upright;
        if (from.upright && to.upright && OrientationLayout::ReadUprightPlace(*part, upright)) {
            upright.at.y += to.uprightY - from.uprightY;
            OrientationLayout::WriteUprightPlace(*part, upright);
        }
    }
}

}  // namespace

float MenuRows::CloseRanks(const platform::Element& column, const std::vector<Row>& rows) {
    std::vector<RowPlace> places;
    for (const Row& row : rows) {
        if (row.empty()) {
            return 0.0f;  // a row the layout does not have: leave the column as drawn
        }
        for (const platform::Element* part : row) {
            if (part == nullptr) {
                return 0.0f;
            }
        }
        // Every place is read before the first move, because a moved row no longer stands where a
        // later row may have to go. A bad row also returns before anything has moved.
        places.push_back(PlaceOf(row));
    }
    std::size_t next = 0;  // the next free place, top down
    float freed = 0.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        bool shown = true;
        for (const platform::Element* part : rows[i]) {
            shown = shown && IsShownWithin(*part, column);
        }
        if (!shown) {
            continue;
        }
        if (next != i) {
            MoveRow(rows[i], places[i], places[next]);
            // Overwritten at each move, so the last moved row decides the result. With upright
            // heights 300, 200 and 100 and the middle row hidden, the third takes the second place
            // and freed is 200 - 100 = 100.
            freed =
                places[i].upright && places[next].upright ? places[next].uprightY - places[i].uprightY : 0.0f;
        }
        ++next;
    }
    return freed;
}

}  // namespace Game
