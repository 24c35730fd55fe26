#pragma once

#include <vector>

namespace platform {
class Element;
}

namespace Game {

// A menu panel drawn upright (a phone) as one column, fitted to what a build
// hides of it. Both change only the upright places and sizes (the
// "portrait" and "portraitSize" properties), before the scene's orientation
// layout reads them; the wide arrangement stays as drawn.
class UprightMenuFit {
public:
    // The panel loses `freed` of its height (a column above closed ranks by
    // that much): the parts named in `above` move down by half of it, every
    // other part of the panel up by half, so the panel stays centred and
    // shows no gap.
    static void Shrink(platform::Element& panel, const std::vector<const platform::Element*>& above,
                       float freed);

    // A row of three buttons whose middle one is hidden: the outer two share
    // the row, each as wide as half of it less the gap the row had between
    // two buttons; their labels widen with them.
    static void SpreadAroundHidden(platform::Element& left, const platform::Element& middle,
                                   platform::Element& right);
};

}  // namespace Game
