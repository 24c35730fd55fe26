#include "shell/AppShell.h"

#include "platform/Application.h"
#include "presentation/ControllerRegistry.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/ScreenController.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "shell/GameManager.h"

namespace Game {

AppShell::AppShell(platform::Application& app) : mApp(app) {
    LocalDataPreferenceManager::SetStore(&app.Preferences());
    mSounds = std::make_unique<Sounds::MySoundManager>(app.GetAudio(), app.GetHaptics(),
                                                       app.PersistentRoot().AddChild("MySoundManager"),
                                                       Sounds::MySoundManager::DefaultSounds());
    mScreens = std::make_unique<Screen::ScreenController>(app);
    mDialogs = std::make_unique<Dialog::DialogController>(app);
    mManager = std::make_unique<GameManager>(app);
    app.Scenes().SetSceneStartedHandler([this](const std::string& sceneName, platform::Element& sceneRoot) {
        OnSceneStarted(sceneName, sceneRoot);
    });
}

AppShell::~AppShell() {
    mApp.Scenes().SetSceneStartedHandler({});
    // The scene (and every routine) goes before the services its controllers call.
    mApp.GetStage().Routines().StopAll();
    mApp.SceneRoot().DestroyChildren();
    mManager.reset();
    mDialogs.reset();
    mScreens.reset();
    mSounds.reset();
    LocalDataPreferenceManager::SetStore(nullptr);
}

void AppShell::OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot) {
    ControllerRegistry::AttachAll(sceneRoot, mApp);
    if (mObserver) {
        mObserver(sceneName, sceneRoot);
    }
}

}  // namespace Game
