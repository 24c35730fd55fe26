#pragma once

#include <memory>
#include <string>

#include "common/core/AppInstance.h"
#include "presentation/CardArt.h"
#include "presentation/ControllerRegistry.h"
#include "presentation/GameSaveStore.h"
#include "presentation/TableOptions.h"
#include "rules/RoundDataModel.h"
#include "services/AnalyticsManager.h"
#include "services/StartupSteps.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/ScreenLayoutDataController.h"
#include "timing/TimerHelper.h"

namespace platform {
class Application;
}

namespace Game {

class IGameManager;
class OnlineClients;
class DailyReminders;

namespace Sounds {
class MySoundManager;
}
namespace Screen {
class ScreenController;
}
namespace Dialog {
class DialogController;
}

// Everything the game's controllers share for one run of the app: the engine,
// the preferences, the sounds, the analytics, the round record, the card art,
// the screen measurement, the screen stack and dialog lookup, the app
// manager, the delayed calls, the controllers the layouts name, how tables
// play, and the run's counters. The app object owns one; controllers get it
// through the registry's factory, so a test that builds a fresh app gets fresh
// services and no leftovers. The class-wide names the game keeps for these
// (RoundDataModel::Instance(), AnalyticsManager::LogEvent,
// LocalDataPreferenceManager::GetBool, ...) reach this object's while it lives.
class GameServices {
public:
    explicit GameServices(platform::Application& app);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    platform::Application& App() const { return mApp; }
    // The events the app logs (and the recent list tests read).
    AnalyticsManager& Analytics() { return mAnalytics; }
    // Which round of how many; its turn questions come from the table's model.
    Playing::RoundDataModel& Round() { return mRound; }
    // The deck catalogue and the card art folders (loaded on first use).
    Playing::CardArt& CardArt() { return mCardArt; }
    // The screen's size in pixels, measured once after start (Start it with the timers).
    ScreenLayoutDataController& Screen() { return mScreen; }
    // The app manager (scene changes, the player's name, the backend
    // messages); null until one is set (it sets itself when it is made).
    IGameManager* Manager() const { return mManager; }
    void SetManager(IGameManager* manager);
    Sounds::MySoundManager& Sounds() const { return *mSounds; }
    Screen::ScreenController& Screens() const { return *mScreens; }
    Dialog::DialogController& Dialogs() const { return *mDialogs; }
    // Tick timers on the app's clock and delayed calls on the persistent host.
    const TimerHelper& Timers() const { return mTimers; }
    TimerHelper& Timers() { return mTimers; }
    ControllerRegistry& Controllers() { return mControllers; }
    Playing::TableOptions& Table() { return mTable; }
    // The game in progress kept in the data folder.
    Playing::GameSaveStore& SavedGames() { return mSavedGames; }
    // The outside services the start-up sets up: an offline device's until
    // the real clients are installed here.
    StartupSteps& Startup() const { return *mStartup; }
    void SetStartupSteps(std::unique_ptr<StartupSteps> startup);
    // The daily reminders, kept on every run.
    DailyReminders& Reminders() const { return *mReminders; }
    // The clients of the outside services, when addresses were given; none
    // on a run that stays offline.
    OnlineClients* Online() const { return mOnline.get(); }
    void SetOnlineClients(std::unique_ptr<OnlineClients> online);

    // Games played to their end in this run; counts one more and returns the count.
    int CountFinishedGame() { return ++mGamesFinished; }
    int GamesFinished() const { return mGamesFinished; }

private:
    platform::Application& mApp;
    LocalDataPreferenceManager::StoreScope mPreferences;
    AnalyticsManager mAnalytics;
    Playing::RoundDataModel mRound;
    AppInstance<Playing::RoundDataModel>::Scope mRoundScope{mRound};
    Playing::CardArt mCardArt;
    ScreenLayoutDataController mScreen;
    IGameManager* mManager = nullptr;
    TimerHelper mTimers;
    ControllerRegistry mControllers;
    Playing::TableOptions mTable;
    Playing::GameSaveStore mSavedGames;
    int mGamesFinished = 0;
    std::unique_ptr<Sounds::MySoundManager> mSounds;
    std::unique_ptr<Screen::ScreenController> mScreens;
    std::unique_ptr<Dialog::DialogController> mDialogs;
    std::unique_ptr<DailyReminders> mReminders;
    std::unique_ptr<StartupSteps> mStartup;
    std::unique_ptr<OnlineClients> mOnline;
};

}  // namespace Game
