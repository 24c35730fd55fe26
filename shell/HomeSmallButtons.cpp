/*
 * Closes the gaps that hidden buttons leave among the small home buttons, in both the wide and the
 * upright arrangement. Spacing and centre are measured from the full set, hidden buttons included,
 * and the visible ones are then spread evenly around that centre. Because it measures the current
 * positions, it expects the layout as drawn; a second run would measure buttons that have already
 * moved.
 */
#include "shell/HomeSmallButtons.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "shell/OrientationLayout.h"

namespace Game {

namespace {

// The offset of place `index` of `count` in a centred row of `step` spacing.
float Centred(std::size_t index, std::size_t count, float step) {
    // Three places with a step of 100 lie at -100, 0 and 100; two lie at -50 and 50.
    return (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * step;
}

}  // namespace

void HomeSmallButtons::CloseRanks(platform::Element& sceneRoot) {
    std::vector<platform::Element*> all;
    for (const char* name : NAMES) {
        if (platform::Element* button = sceneRoot.FindDescendant(name)) {
            all.push_back(button);
        }
    }
    if (all.size() != std::size(NAMES)) {
        return;  // not the home scene as laid out
    }
    std::vector<platform::Element*> shown;
    std::copy_if(all.begin(), all.end(), std::back_inserter(shown),
                 [](const platform::Element* button) { return button->IsActiveSelf(); });
    // With nothing hidden the drawn layout is already right, and with nothing shown there is
    // nothing to place.
    if (shown.size() == all.size() || shown.empty()) {
        return;
    }

    // Wide: the row's own spacing, centred where the whole row was.
    const float wideStep = all[1]->Position().x - all[0]->Position().x;
    const float wideMiddle = (all.front()->Position().x + all.back()->Position().x) / 2.0f;
    const float wideY = all[0]->Position().y;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->SetPosition({wideMiddle + Centred(i, shown.size(), wideStep), wideY});
    }

    // Upright: the grid's columns and rows as drawn, as many rows as before.
    std::vector<OrientationLayout::UprightPlace> grid(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!OrientationLayout::ReadUprightPlace(*all[i], grid[i])) {
            return;
        }
    }
    std::size_t columns = 1;
    // Buttons at the height of the first one form the top row, and their number gives the columns.
    while (columns < grid.size() && grid[columns].at.y == grid[0].at.y) {
        ++columns;
    }
    if (columns < 2) {
        return;
    }
    const std::size_t rows = (grid.size() + columns - 1) / columns;
    const float columnStep = grid[1].at.x - grid[0].at.x;
    const float rowStep = rows > 1 ? grid[columns].at.y - grid[0].at.y : 0.0f;
    const float uprightMiddle = (grid[0].at.x + grid[columns - 1].at.x) / 2.0f;
    // Rounded up: six places in three columns make two rows, so five visible buttons give three
    // per row, and the last row centres its remaining two.
    const std::size_t perRow = (shown.size() + rows - 1) / rows;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::size_t row = i / perRow;
        const std::size_t inRow = std::min(perRow, shown.size() - row * perRow);
        // Starts from the first place to keep its other values; only the position is replaced.
        OrientationLayout::UprightPlace place = grid[0];
        place.at = {uprightMiddle + Centred(i % perRow, inRow, columnStep),
                    grid[0].at.y + static_cast<float>(row) * rowStep};
        OrientationLayout::WriteUprightPlace(*shown[i], place);
    }
}

}  // namespace Game
