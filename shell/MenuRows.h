#pragma once

#include <vector>

namespace platform {
class Element;
}

namespace Game {

// A column of rows, each a label and its switch: the rows a build hides give
// their places to the rows below, which move up in order, wide and upright
// (their "portrait" places), so the column shows no gap. Done before the
// scene's orientation layout reads the places; with every row shown nothing moves.
class MenuRows {
public:
    // One row: its parts, moved together; the row is hidden when a part, or
    // anything above it up to `column`, is.
    using Row = std::vector<platform::Element*>;

    // Returns how far the last shown row moved up, upright: the height the
    // column no longer needs there (0 when nothing moved or nothing is upright).
    static float CloseRanks(const platform::Element& column, const std::vector<Row>& rows);
};

}  // namespace Game
