#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Application;
class Element;
}  // namespace platform

namespace Game {

class GameManager;
namespace Sounds {
class MySoundManager;
}
namespace Screen {
class ScreenController;
}
namespace Dialog {
class DialogController;
}

// The app's single instances around one engine: preferences, sounds, the
// screen stack, the dialog lookup and the app manager. At every scene start
// it attaches the controllers the layout names (ControllerRegistry), then
// tells the optional observer. The program and the scenario tests build the
// same shell; a fresh one starts with no leftovers.
class AppShell {
public:
    using SceneObserver = std::function<void(const std::string& sceneName, platform::Element& sceneRoot)>;

    explicit AppShell(platform::Application& app);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    void SetSceneObserver(SceneObserver observer) { mObserver = std::move(observer); }

    GameManager& Manager() { return *mManager; }
    Screen::ScreenController& Screens() { return *mScreens; }
    Dialog::DialogController& Dialogs() { return *mDialogs; }

private:
    void OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot);

    platform::Application& mApp;
    std::unique_ptr<Sounds::MySoundManager> mSounds;
    std::unique_ptr<Screen::ScreenController> mScreens;
    std::unique_ptr<Dialog::DialogController> mDialogs;
    std::unique_ptr<GameManager> mManager;
    SceneObserver mObserver;
};

}  // namespace Game
