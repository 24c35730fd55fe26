#include "table/PlayingController.h"

#include "platform/Application.h"

namespace Playing {

PlayingController::PlayingController(platform::Element& sceneRoot, platform::Application& app)
    : platform::Component(sceneRoot), mApp(app) {}

PlayingController::~PlayingController() = default;

}  // namespace Playing
