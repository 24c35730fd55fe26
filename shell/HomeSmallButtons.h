#pragma once

namespace platform {
class Element;
}

namespace Game {

// The home scene's small buttons (statistics, help, game information, share,
// rate, table colour): one row wide, rows of three upright. Those a build
// hides leave no gap: the ones shown close ranks, centred, wide in one row at
// the row's spacing, upright in as many rows as before, each row centred.
class HomeSmallButtons {
public:
    static constexpr const char* NAMES[] = {"ButtonStatistics", "ButtonHelp",   "ButtonInfo",
                                            "ButtonShare",      "ButtonRateUs", "ButtonBackground"};

    // Places the shown buttons of `sceneRoot`, wide and (through their
    // "portrait" property) upright; before the scene's orientation layout
    // reads them. With every button shown nothing moves.
    static void CloseRanks(platform::Element& sceneRoot);
};

}  // namespace Game
