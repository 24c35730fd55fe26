#include "app/GameBoot.h"

#include "common/RandomSource.h"
#include "common/TimerHelper.h"
#include "presentation/CardGalleryController.h"
#include "presentation/CardSpriteLoader.h"
#include "settings/AppDataManager.h"
#include "settings/LocalDataPreferenceManager.h"

namespace Game {

namespace {

platform::ApplicationOptions OptionsFrom(const CommandLine& line) {
    platform::ApplicationOptions options;
    options.dataFolder = line.dataDir;
    options.assetFolder = line.assetDir;
    options.development = line.dev;
    return options;
}

}  // namespace

GameBoot::GameBoot(std::unique_ptr<platform::Backend> backend, const CommandLine& line)
    : mApp(std::make_unique<platform::Application>(std::move(backend), OptionsFrom(line))) {
    AppDataManager::Configure(line.dev);
    if (line.seed) {
        RandomSource::Seed(*line.seed);
    }
    LocalDataPreferenceManager::SetStore(&mApp->Preferences());

    platform::Element& persistent = mApp->PersistentRoot();
    TimerHelper::SetPersistentHost(&persistent.AddChild("GameManager"));
    mSounds = std::make_unique<Sounds::MySoundManager>(mApp->GetAudio(), mApp->GetHaptics(),
                                                       persistent.AddChild("MySoundManager"),
                                                       Sounds::MySoundManager::DefaultSounds());
    mScreen = std::make_unique<ScreenLayoutDataController>(
        [app = mApp.get()] { return app->GetBackend().GetDrawableSize(); });
    mScreen->Start();
    Playing::CardSpriteLoader::Install(mApp->GetResources());

    mApp->Scenes().SetSceneStartedHandler(
        [this](const std::string& sceneName, platform::Element& sceneRoot) { OnSceneStarted(sceneName, sceneRoot); });
    mApp->Scenes().LoadSceneAsync(Playing::CardGalleryController::SCENE);
}

GameBoot::~GameBoot() {
    // The tree (and every routine) goes before the services it calls.
    mApp->GetStage().Routines().StopAll();
    mApp->SceneRoot().DestroyChildren();
    TimerHelper::SetPersistentHost(nullptr);
    mSounds.reset();
    LocalDataPreferenceManager::SetStore(nullptr);
}

void GameBoot::OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot) {
    if (sceneName == Playing::CardGalleryController::SCENE) {
        sceneRoot.AddComponent<Playing::CardGalleryController>(*mApp);
    }
}

}  // namespace Game
