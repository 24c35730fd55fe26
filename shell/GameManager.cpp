/*
 * Carries the app through start-up and scene changes from one element that survives them. The
 * constructor hangs that element and the loader overlay under the persistent root and registers
 * itself with the services; the destructor undoes this. LoadScene and ReloadCurrentScene both end
 * in the SceneChange coroutine, which runs on the element and calls back into the manager to show
 * and hide the overlay. StartUp chains asynchronous steps through InitData and finishes in
 * OnDataSetUp. A null mElement marks an inert second instance, which ignores start-up and scene
 * changes.
 */
#include "shell/GameManager.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "presentation/GameServices.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/ScreenController.h"
#include "services/StartupSteps.h"
#include "settings/LocalDataPreferenceManager.h"
#include "shell/EditNameDialogController.h"
#include "shell/LoaderScreenController.h"
#include "shell/SceneLoaderController.h"
#include "timing/TimerHelper.h"

namespace Game {

namespace {

// Also the name the destructor searches for under the persistent root, so the layout's top element
// must carry it.
constexpr const char* LOADER_LAYOUT = "SceneLoader";

// The scene change: cover (1.0 s), clear the stack, load, settle (0.3 s),
// forget the old scene's lookups, uncover (1.0 s), then OnSceneLoaded. An
// empty scene name reloads the active scene.
// The manager and its services outlive the manager's element, the host:
// after each wait they are used only while the host is there.
platform::Routine SceneChange(platform::ElementRef host, GameManager* manager, GameServices* services,
                              std::string sceneName, std::function<void()> OnSceneLoaded) {
    platform::Application* app = &services->App();
    // Cover first: the stack is cleared only after COVER_TIME, when the old screens can no longer
    // be seen to vanish. The back key is blocked from here until HideScreenLoader.
    manager->ShowScreenLoader();
    co_await platform::WaitSeconds(GameManager::COVER_TIME);
    if (host.Get() == nullptr) {
        co_return;
    }
    services->Screens().ClearStackOnSceneChanges();
    auto load =
        sceneName.empty() ? app->Scenes().ReloadActiveScene() : app->Scenes().LoadSceneAsync(sceneName);
    // A load that has already finished skips the wait and goes straight on to the success check.
    if (!load->IsDone()) {
        // A named awaiter: g++ 12 may destroy temporaries of a co_await twice.
        std::function<bool()> isDone = [load] { return load->IsDone(); };
        platform::RoutineWaitAwaiter untilLoaded = platform::WaitUntil(isDone);
        co_await untilLoaded;
        if (host.Get() == nullptr) {
            co_return;
        }
    }
    if (!load->Succeeded()) {
        // The old scene stays; uncover it rather than leave the player behind a cover.
        MyLogger::LogError(nullptr,
                           [&] { return "LoadScene=>" + load->SceneName() + " failed: " + load->Error(); });
    }
    co_await platform::WaitSeconds(GameManager::SETTLE_TIME);
    if (host.Get() == nullptr) {
        co_return;
    }
    // The lookups are emptied before the cover lifts, so that nothing finds an entry of the old
    // scene once the player can act again.
    services->Dialogs().ClearList();
    services->Screens().ClearList();
    // The back key works again from this moment, while the overlay is still uncovering; only
    // OnSceneLoaded waits the further second.
    manager->HideScreenLoader();
    co_await platform::WaitSeconds(GameManager::UNCOVER_TIME);
    if (host.Get() == nullptr) {
        co_return;
    }
    // The failure branch above falls through to here, so the callback also runs when the load
    // failed and is not told which it was.
    ActionExtension::Run(OnSceneLoaded);
}

}  // namespace

// The online check is passed as a function, so it is asked when needed instead of being fixed at
// construction.
GameManager::GameManager(GameServices& services)
    : mApp(services.App()),
      mServices(services),
      mMessages(services.App(), this, [&services] { return services.Online(); }) {
    // A second instance leaves before mElement is set and before it touches the shared services,
    // so the first one stays registered.
    if (IsRemoved()) {
        MyLogger::LogWarning(this, "GameManager exists already; this one stays inert");
        return;
    }
    platform::Element& persistent = mApp.PersistentRoot();
    mElement = &persistent.AddChild("GameManager");
    mServices.Timers().SetPersistentHost(mElement);
    mServices.SetManager(this);

    // The transition overlay and the loading cover, drawn above every scene.
    if (platform::Element* loader = mApp.Layouts().Instantiate(LOADER_LAYOUT, persistent)) {
        loader->AddComponent<SceneLoaderController>(mServices.Timers());
        if (platform::Element* cover = loader->FindChild("LoaderScreen")) {
            cover->AddComponent<LoaderScreenController>();
        }
    } else {
        MyLogger::LogError(this, "GameManager=>the scene loader layout did not build");
    }
}

// Only the instance that built its element has registrations to undo. The timers lose their host
// before the element is destroyed, so they are never left pointing at a destroyed one.
GameManager::~GameManager() {
    if (mElement == nullptr) {
        return;
    }
    // Clears the registration only if it is still this object's own.
    if (mServices.Manager() == this) {
        mServices.SetManager(nullptr);
    }
    mServices.Timers().SetPersistentHost(nullptr);
    if (platform::Element* loader = mApp.PersistentRoot().FindChild(LOADER_LAYOUT)) {
        loader->Destroy();
    }
    mElement->Destroy();
}

// An empty name is refused here because SceneChange reads it as a request to reload;
// ReloadCurrentScene passes it on purpose.
void GameManager::LoadScene(const std::string& sceneName, std::function<void()> OnSceneLoaded) {
    if (sceneName.empty()) {
        MyLogger::LogWarning(this, "LoadScene=>no scene name");
        return;
    }
    StartSceneChange(sceneName, std::move(OnSceneLoaded));
}

void GameManager::ReloadCurrentScene(std::function<void()> OnSceneLoaded) {
    StartSceneChange({}, std::move(OnSceneLoaded));
}

void GameManager::StartSceneChange(std::string sceneName, std::function<void()> OnSceneLoaded) {
    if (mElement == nullptr) {
        return;
    }
    MyLogger::Log(this, [&] {
        return "LoadScene=>" + (sceneName.empty() ? mApp.Scenes().ActiveSceneName() : sceneName);
    });
    // SceneChange takes the name and the callback by value, so the coroutine owns them after this
    // function has returned. References would dangle at its first wait.
    mElement->StartRoutine(
        SceneChange(mElement->Ref(), this, &mServices, std::move(sceneName), std::move(OnSceneLoaded)));
}

std::string GameManager::GetUserName() const {
    return LocalDataPreferenceManager::GetString(LocalDataPreferenceManager::KeyUserName,
                                                 LocalDataPreferenceManager::default_UserName);
}

// Passing true opens the dialog even when a proper name is stored. The submitted name is dropped
// here; callers can read it through GetUserName, as it is stored before the callback runs.
void GameManager::OpenUserNameEditor(std::function<void()> onNameChanged) {
    Dialog::EditNameDialogController::OpenPopup(
        mServices, true, [onNameChanged = std::move(onNameChanged)](const std::string&) {
            ActionExtension::Run(onNameChanged);
        });
}

void GameManager::SendUserDetailsToServer() {
    mMessages.SendUserDetailsToServer();
}

void GameManager::UpdateUserNameOnServer(const std::string& user_name) {
    mMessages.UpdateUserNameOnServer(user_name);
}

void GameManager::SendAdShown(const std::string& placementName, std::function<void(bool)> response) {
    mMessages.SendAdShown(placementName, std::move(response));
}

void GameManager::SendAdClicked(const std::string& placementName, std::function<void(bool)> response) {
    mMessages.SendAdClicked(placementName, std::move(response));
}

void GameManager::CanShowAd(const std::string& placementName, std::function<void(bool)> response) {
    mMessages.CanShowAd(placementName, std::move(response));
}

void GameManager::SendGamePlayedEvent(bool IsWon, int totalRound) {
    mMessages.SendGamePlayedEvent(IsWon, totalRound);
}

// The flag is set before any step runs, so a repeated call does nothing, even while the answers
// are still pending.
void GameManager::StartUp() {
    if (mStarted || mElement == nullptr) {
        return;
    }
    mStarted = true;
    StartupSteps& startup = mServices.Startup();
    // The result is only logged; the steps below run with or without a network.
    const bool networkAvailable = startup.ProbeReachability();
    MyLogger::LogError(this, [&] { return "IsNetworkAvailable " + ToText(networkAvailable); });
    startup.ScheduleReminders();
    // The answers may come after this object is gone (the app closing): check it still is.
    InitData([this, alive = mElement->Ref()](bool succeeded) {
        if (alive.IsAlive()) {
            OnDataSetUp(succeeded);
        }
    });
}

// Runs the two steps one after the other: a failed services check reports false at once and skips
// the remote configuration, otherwise that second step receives done. The lambda holds the
// start-up object and not the manager, so only the caller's callback needs the alive check.
void GameManager::InitData(std::function<void(bool)> done) {
    MyLogger::Log(this, "InitData...");
    StartupSteps& startup = mServices.Startup();
    startup.CheckServices([&startup, done = std::move(done)](bool servicesReady) {
        if (!servicesReady) {
            done(false);
            return;
        }
        startup.SetUpRemoteConfig(done);
    });
}

// Runs the same steps after success and failure; the flag only reaches the log. A failed services
// check or configuration therefore does not keep the player from the login screen.
void GameManager::OnDataSetUp(bool succeeded) {
    MyLogger::Log(this, [&] { return "InitData=>finished, success " + ToText(succeeded); });
    StartupSteps& startup = mServices.Startup();
    startup.BuildBackendAddresses();
    startup.SendDeviceDetails();
    startup.InitialiseAdvertising();
    Screen::ScreenController& screens = mServices.Screens();
    if (Screen::IScreen* login = screens.FindScreenToLoad(Screen::EnumScreens::LoginScreen)) {
        screens.OpenScreen(login, false, {});
    } else {
        MyLogger::LogWarning(this, "StartUp=>the first scene has no login screen");
    }
}

// The overlay may be missing if its layout did not build; the back key is still blocked, and scene
// changes then run without a visible cover.
void GameManager::ShowScreenLoader() {
    if (auto* loader = SceneLoaderController::Instance()) {
        loader->Show({});
    }
    mServices.Screens().HandleBackButtonResponse = false;
}

void GameManager::HideScreenLoader() {
    if (auto* loader = SceneLoaderController::Instance()) {
        loader->Hide({});
    }
    mServices.Screens().HandleBackButtonResponse = true;
}

}  // namespace Game
