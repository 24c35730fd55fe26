#pragma once

#include <string>

namespace platform {
class Element;
}

namespace Game {

class GameServices;

// Walks the app around the table like a person, through the pointer: taps
// play on the login screen, submits an empty name (so "Guest" stays), answers
// an automatic rate prompt with "Remind Me Later" and starts a game from the
// home screen. The table plays itself (Playing::AutoPlayer).
class AppAutoPlayer {
public:
    static constexpr double THINK_TIME = 0.3;  // game seconds before each tap

    static void OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot,
                               GameServices& services);
};

}  // namespace Game
