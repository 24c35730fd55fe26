#pragma once

#include "platform/Component.h"

namespace Game {

class GameServices;

// The home scene until the home screen exists: the felt in the stored table
// colour, the title and a "Play" button that goes to the table. The back key
// on it only logs.
class MainSceneController : public platform::Component {
public:
    MainSceneController(platform::Element& sceneRoot, GameServices& services);

    void OnBackPressed();
};

}  // namespace Game
