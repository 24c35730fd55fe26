#include "shell/AppShell.h"

#include "platform/Application.h"
#include "presentation/GameServices.h"
#include "settings/LocalDataPreferenceManager.h"
#include "shell/GameManager.h"

namespace Game {

AppShell::AppShell(platform::Application& app) : mApp(app) {
    LocalDataPreferenceManager::SetStore(&app.Preferences());
    mServices = std::make_unique<GameServices>(app);
    mManager = std::make_unique<GameManager>(*mServices);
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
    mServices.reset();
    LocalDataPreferenceManager::SetStore(nullptr);
}

void AppShell::OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot) {
    mServices->Controllers().AttachAll(sceneRoot, *mServices);
    if (mObserver) {
        mObserver(sceneName, sceneRoot);
    }
}

}  // namespace Game
