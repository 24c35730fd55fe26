#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "platform/Application.h"
#include "settings/MySoundManager.h"
#include "settings/ScreenLayoutDataController.h"

namespace Game {

// The engine with the game's services installed: preferences, the application
// record and log switch, the persistent host of delayed calls, sounds, the
// screen measurement and the card art. Then the first scene is loaded.
class GameBoot {
public:
    GameBoot(std::unique_ptr<platform::Backend> backend, const CommandLine& line);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    platform::Application& App() { return *mApp; }
    int Run() { return mApp->Run(); }

private:
    void OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot);

    std::unique_ptr<platform::Application> mApp;
    std::unique_ptr<Sounds::MySoundManager> mSounds;
    std::unique_ptr<ScreenLayoutDataController> mScreen;
};

}  // namespace Game
