#include "app/GameBoot.h"

#include "backend/OnlineClients.h"
#include "backend/OnlineStartupSteps.h"
#include "services/AnalyticsSpoolDelivery.h"
#include "services/DailyReminders.h"

#include "common/core/MyLogger.h"
#include "common/core/RandomSource.h"
#include "platform/Elements.h"
#include "platform/Files.h"
#include "platform/Layouts.h"
#include "platform/Routines.h"
#include "presentation/CardGalleryController.h"
#include "presentation/GameServices.h"
#include "presentation/ScoreScreenHandler.h"
#include "presentation/TableOptions.h"
#include "presentation/screens/GameManagerContract.h"
#include "settings/AppDataManager.h"
#include "shell/AppShell.h"
#include "shell/GameManager.h"
#include "shell/HouseAdPresenter.h"
#include "table/PlayingController.h"

namespace Game {

namespace {

const char* FirstScene(const CommandLine& line) {
    return line.gallery ? Playing::CardGalleryController::SCENE : IGameManager::SceneSplash;
}

platform::ApplicationOptions OptionsFrom(const CommandLine& line) {
    platform::ApplicationOptions options;
    options.dataFolder = line.dataDir;
    options.assetFolder = line.assetDir;
    options.development = line.dev;
    options.drawing = !line.headless;
    return options;
}

// The log switch comes first, so what the engine says while it starts (a
// preference file set aside) reaches the log.
std::unique_ptr<platform::Application> MakeApplication(std::unique_ptr<platform::Driver> driver,
                                                       const CommandLine& line) {
    AppDataManager::Configure(line.dev);
    return std::make_unique<platform::Application>(std::move(driver), OptionsFrom(line));
}

// The last game's report is on its way when the last game ends: it gets a
// moment to arrive before the program leaves.
platform::Routine QuitAfterRequests(platform::Application* app) {
    const double until = app->GetClock().FrameTime() + GameBoot::QUIT_GRACE_SECONDS;
    while (app->Http().InFlight() > 0 && app->GetClock().FrameTime() < until) {
        co_await platform::NextFrame();
    }
    app->Quit();
}

}  // namespace

GameBoot::GameBoot(std::unique_ptr<platform::Driver> driver, const CommandLine& line)
    : mApp(MakeApplication(std::move(driver), line)) {
    if (line.seed) {
        RandomSource::Seed(*line.seed);
    }
    mShell = std::make_unique<AppShell>(*mApp);
    mShell->Services().Screen().Start(mShell->Services().Timers());
    RegisterControllers();
    SetTableOptions(line);
    InstallSessionTimers();
    InstallOnlineClients(line);

    // The gallery has no controller named in its layout: it is the only scene
    // attached by name.
    mShell->SetSceneObserver([app = mApp.get()](const std::string& sceneName, platform::Element& sceneRoot) {
        if (sceneName == Playing::CardGalleryController::SCENE) {
            sceneRoot.AddComponent<Playing::CardGalleryController>(*app);
        }
    });
    // At launch there is nothing to cover: the first scene loads directly, and
    // the start-up runs in it.
    mApp->Scenes().LoadSceneAsync(FirstScene(line));
    // A broken asset folder ends the program (Application::Fail) within its first frames.
    mApp->PersistentRoot().StartRoutine(platform::VerifyLayoutsInTurn(&mApp->Layouts()));
}

std::vector<std::string> GameBoot::FirstSceneImages(const CommandLine& line) {
    const std::string root = line.assetDir.empty() ? platform::Resources::DefaultAssetRoot() : line.assetDir;
    std::vector<std::string> files;
    for (const std::string& sprite : platform::LayoutLoader::SpritesNamedIn(root, FirstScene(line))) {
        files.push_back(platform::Resources::ImagePathIn(root, sprite));
    }
    return files;
}

GameBoot::~GameBoot() {
    if (mShell) {
        if (OnlineClients* online = mShell->Services().Online()) {
            // What waits for the collector goes now, within a moment; the rest stays spooled.
            online->Spool().Flush(mApp->Queue());
            online->HouseAds().SetPresenter(nullptr);
        }
    }
    mAdPresenter.reset();
    mShell.reset();
}

int GameBoot::GamesFinished() const {
    return mShell->Services().GamesFinished();
}

void GameBoot::RegisterControllers() {
    ControllerRegistry& controllers = mShell->Services().Controllers();
    controllers.Register("ScoreScreenHandler", [](platform::Element& element, GameServices& services) {
        Dialog::BaseDialog::Create<Playing::ScoreScreenHandler>(element, services.App());
    });
    controllers.Register("PlayingController", [](platform::Element& element, GameServices& services) {
        element.AddComponent<Playing::PlayingController>(services);
    });
}

void GameBoot::InstallOnlineClients(const CommandLine& line) {
    const ServiceAddresses addresses{line.remoteConfigUrl, line.collectorUrl, line.probeUrl};
    if (!addresses.Any()) {
        // Offline: the start-up's offline services stay and nothing waits; the
        // events are kept in the spool (with no collector to send them to).
        mOfflineSpool = std::make_unique<platform::AnalyticsSpool>(
            mApp->Http(), mApp->DataFolder(), "", AnalyticsSpoolDelivery::LineStampOf(mApp->Device()));
        mOfflineDelivery = std::make_unique<AnalyticsSpoolDelivery>(*mOfflineSpool);
        return;
    }
    GameServices& services = mShell->Services();
    GameManager& manager = mShell->Manager();
    OnlineClients::Settings settings;
    settings.developmentHost = line.dev;
    settings.creatives = [resources = &mApp->GetResources()](const std::string& placement) {
        return HouseAdPresenter::HasArt(*resources, placement);
    };
    auto online = std::make_unique<OnlineClients>(*mApp, addresses, services.Timers(), std::move(settings));
    online->SetAdReports({[&manager](const std::string& placement) { manager.SendAdShown(placement); },
                          [&manager](const std::string& placement) { manager.SendAdClicked(placement); }});
    mAdPresenter = std::make_unique<HouseAdPresenter>(services, line.autoplay);
    online->HouseAds().SetPresenter(mAdPresenter.get());
    services.SetStartupSteps(
        std::make_unique<OnlineStartupSteps>(*online, services.Timers(), services.Reminders().Reminders(),
                                             [&manager] { manager.SendUserDetailsToServer(); }));
    services.SetOnlineClients(std::move(online));
}

void GameBoot::InstallSessionTimers() {
    // A desktop session keeps each reminder as a user timer, so it comes even
    // while the game is closed; elsewhere (CI, containers) the file is all.
    if (platform::ReminderScheduler::HasUserSessionBus()) {
        mShell->Services().Reminders().SetCommandRunner(std::make_unique<platform::SpawnCommandRunner>());
    }
}

void GameBoot::QuitWhenSent() {
    platform::Element* host = mShell->Manager().PersistentElement();
    if (mApp->Http().InFlight() == 0 || host == nullptr) {
        mApp->Quit();
        return;
    }
    host->StartRoutine(QuitAfterRequests(mApp.get()));
}

void GameBoot::SetTableOptions(const CommandLine& line) {
    auto& options = mShell->Services().Table();
    options.autoplay = line.autoplay;
    options.saveAutoplay = line.saveAutoplay;
    options.autoplayLevel = line.autoplayLevel.value_or(Playing::RobotLevel::NORMAL);
    options.robotLevel = line.robotLevel;
    options.speed = line.speed;
    options.recordFile = line.recordFile;
    options.onGameFinished = [this, games = line.games](int gamesFinished) {
        MyLogger::Log(nullptr, [&] { return "Games finished: " + std::to_string(gamesFinished); });
        if (games && gamesFinished >= *games) {
            QuitWhenSent();
        }
    };
}

}  // namespace Game
