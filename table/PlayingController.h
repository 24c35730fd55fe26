#pragma once

#include "platform/Component.h"

namespace platform {
class Application;
class Element;
}  // namespace platform

namespace Playing {

// The table controller: lives on the root of the "PlayingScene" layout and
// drives the table from its opening to the player leaving it.
class PlayingController : public platform::Component {
public:
    PlayingController(platform::Element& sceneRoot, platform::Application& app);
    ~PlayingController() override;

private:
    platform::Application& mApp;
};

}  // namespace Playing
