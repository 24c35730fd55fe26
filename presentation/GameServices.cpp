/*
 * Builds the services shared by the game's controllers from the application object, and handles
 * the parts that can be replaced later: the manager, the start-up steps and the online clients.
 * The manager is only pointed to, while the other two are owned here.
 */
#include "presentation/GameServices.h"

#include "backend/OnlineClients.h"
#include "platform/Application.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/ScreenController.h"
#include "services/DailyReminders.h"
#include "services/OfflineStartupSteps.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"

namespace Game {

namespace {

// The player's reminder setting, read at each run of the reminders.
bool NotificationsOn() {
    return LocalDataPreferenceManager::GetBool(LocalDataPreferenceManager::KeyNotification,
                                               LocalDataPreferenceManager::default_Notification);
}

}  // namespace

// Members are built in the order the header declares them, and some need earlier ones: the screens
// take the sounds, and the start-up steps take the timers and the reminders. Reordering the
// declarations could hand over something not yet built.
GameServices::GameServices(platform::Application& app)
    : mApp(app),
      mPreferences(app.Preferences()),
      mCardArt(app.GetResources()),
      mScreen([&app] { return app.GetDriver().GetDrawableSize(); }),
      mTimers(app.GetClock()),
      mSavedGames(app.DataFolder()),
      mSounds(std::make_unique<Sounds::MySoundManager>(
          app.GetAudio(), app.GetHaptics(), app.PersistentRoot().AddChild("MySoundManager"),
          Sounds::MySoundManager::DefaultSounds(), [&app] { return app.FirstFrameShown(); })),
      mScreens(std::make_unique<Screen::ScreenController>(app, *mSounds)),
      mDialogs(std::make_unique<Dialog::DialogController>(app)),
      mReminders(std::make_unique<DailyReminders>(app.DataFolder(), app.Queue(), app.Device().productName,
                                                  &NotificationsOn)),
      mStartup(std::make_unique<OfflineStartupSteps>(mTimers, mReminders->Reminders())) {}

void GameServices::SetManager(IGameManager* manager) {
    // Withdraws the global instance only while it is still this object's manager, so one installed
    // by someone else stays.
    if (mManager != nullptr && IGameManager::Instance() == mManager) {
        IGameManager::SetInstance(nullptr);
    }
    mManager = manager;
    if (manager != nullptr) {
        IGameManager::SetInstance(manager);
    }
}

void GameServices::SetStartupSteps(std::unique_ptr<StartupSteps> startup) {
    // Null is ignored because Startup() dereferences the pointer unchecked.
    if (startup) {
        mStartup = std::move(startup);
    }
}

void GameServices::SetOnlineClients(std::unique_ptr<OnlineClients> online) {
    // The reminders are switched first, because the assignment below destroys the old clients and
    // their crash reports.
    mReminders->SetCrashReports(online ? &online->CrashReports() : nullptr);
    mOnline = std::move(online);
}

GameServices::~GameServices() {
    SetManager(nullptr);
}

}  // namespace Game
