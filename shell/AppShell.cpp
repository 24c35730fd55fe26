#include "shell/AppShell.h"

#include "common/core/ActionExtension.h"
#include "platform/Application.h"
#include "presentation/GameServices.h"
#include "presentation/SimpleAlertDialogController.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/ScreenController.h"
#include "settings/GameStatisticsManager.h"
#include "shell/AppAutoPlayer.h"
#include "shell/CreateCustomTableScreenController.h"
#include "shell/GameManager.h"
#include "shell/HelpScreenController.h"
#include "shell/HomeScreenController.h"
#include "shell/LoginScreenController.h"
#include "shell/MainScreenGameInfoController.h"
#include "shell/NoticeBarController.h"
#include "shell/OrientationLayout.h"
#include "shell/PlayingBackMenuController.h"
#include "shell/StatisticsScreenController.h"
#include "shell/UserNameEntryDialogController.h"
#include "table/HandHistoryRecorder.h"

namespace Game {

namespace {

template <class Entry>
ControllerRegistry::Factory EntryFactory() {
    return [](platform::Element& element, GameServices& services) {
        Screen::StackEntryBase::Create<Entry>(element, services);
    };
}

}  // namespace

AppShell::AppShell(platform::Application& app) : mApp(app) {
    mServices = std::make_unique<GameServices>(app);  // the preferences' store is installed from here on
    // A game still marked as running was left when the app last closed (or
    // stopped), unless it was saved and can be continued: it is counted as
    // left only if another game is started instead (and once, either way).
    if (!mServices->SavedGames().HasGame()) {
        GameStatisticsManager::OnGameLeft();
    }
    mManager = std::make_unique<GameManager>(*mServices);
    mNotices = std::make_unique<NoticeBarController>(app);
    // Said once when saving starts failing (standard error says it too); the
    // values are kept and saved again with the next change.
    app.Preferences().SetWriteFailureHandler([notices = mNotices.get()](const std::string& reason) {
        notices->Show(SettingsNotSavedNotice(reason));
    });
    RegisterControllers();
    app.Scenes().SetSceneStartedHandler([this](const std::string& sceneName, platform::Element& sceneRoot) {
        OnSceneStarted(sceneName, sceneRoot);
    });
}

std::string AppShell::SettingsNotSavedNotice(const std::string& reason) {
    return "Your settings and statistics could not be saved (" + reason +
           "): the game tries again at the next change";
}

AppShell::~AppShell() {
    mApp.Scenes().SetSceneStartedHandler({});
    // The scene (and every routine) goes before the services its controllers call.
    mApp.GetStage().Routines().StopAll();
    mApp.SceneRoot().DestroyChildren();
    mApp.Preferences().SetWriteFailureHandler({});
    mNotices.reset();
    mManager.reset();
    mServices.reset();
}

platform::Routine AppShell::StartUpNextFrame(GameManager* manager) {
    co_await platform::NextFrame();
    manager->StartUp();
}

void AppShell::RegisterControllers() {
    ControllerRegistry& controllers = mServices->Controllers();
    controllers.Register("LoginScreenController", EntryFactory<Screen::LoginScreenController>());
    controllers.Register("UserNameEntryDialogController",
                         EntryFactory<Dialog::UserNameEntryDialogController>());
    controllers.Register("SimpleAlertDialogController", EntryFactory<Dialog::SimpleAlertDialogController>());
    controllers.Register("StatisticsScreenController", EntryFactory<Dialog::StatisticsScreenController>());
    controllers.Register("HelpScreenController", EntryFactory<Dialog::HelpScreenController>());
    controllers.Register("MainScreenGameInfoController",
                         EntryFactory<Dialog::MainScreenGameInfoController>());
    controllers.Register("CreateCustomTableScreenController",
                         EntryFactory<Dialog::CreateCustomTableScreenController>());
    controllers.Register("PlayingBackMenuController", EntryFactory<Dialog::PlayingBackMenuController>());
    controllers.Register("HomeScreenController", [](platform::Element& element, GameServices& services) {
        element.AddComponent<HomeScreenController>(services);
    });
}

void AppShell::OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot) {
    if (!mSceneRecord) {
        // The table options (and the record's path) are set once the app is put together.
        mSceneRecord = std::make_unique<Playing::HandHistoryRecorder>(mServices->Table().recordFile);
    }
    mSceneRecord->RecordScene(sceneName);
    // The old scene is gone: lookups made while this one starts must scan it, not the old one's leftovers.
    mServices->Dialogs().ClearList();
    mServices->Screens().ClearList();
    mServices->Controllers().AttachAll(sceneRoot, *mServices);
    OrientationLayout::AttachTo(sceneRoot, mApp.GetStage());
    if (sceneName == IGameManager::SceneSplash) {
        // The app manager's first activation in the first scene. It begins
        // with the next frame, once the splash is on screen: what the start-up
        // does before the login screen opens (files written, the login
        // screen's texts laid out in their fonts) need not hold the first
        // frame, just as an online start-up's answers do not.
        sceneRoot.StartRoutine(StartUpNextFrame(mManager.get()));
    }
    AppAutoPlayer::OnSceneStarted(sceneName, sceneRoot, *mServices);
    ActionExtension::Run(mObserver, sceneName, sceneRoot);
}

}  // namespace Game
