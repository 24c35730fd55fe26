#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Application.h"
#include "platform/StandIns.h"

namespace Game {

class AnalyticsSpoolDelivery;
class AppShell;
class HouseAdPresenter;

// The engine with the game's services installed: the application record and
// log switch, the app shell (preferences, sounds, screen stack, dialog lookup,
// app manager), the screen measurement, the card art and the controllers the
// layouts name; then the first scene is loaded: "SplashScene", where the
// start-up runs and ends on the login screen, or the card gallery with --gallery.
class GameBoot {
public:
    // How long, at most, the program waits for requests in flight when it leaves after its games.
    static constexpr double QUIT_GRACE_SECONDS = 5.0;

    GameBoot(std::unique_ptr<platform::Driver> driver, const CommandLine& line);
    // The image files the first scene shows, for the driver to decode while
    // its window opens.
    static std::vector<std::string> FirstSceneImages(const CommandLine& line);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    platform::Application& App() { return *mApp; }
    int Run() { return mApp->Run(); }
    // Games played to their end since the start.
    int GamesFinished() const;

private:
    void RegisterControllers();
    void SetTableOptions(const CommandLine& line);
    // The reminders' session timers, where the desktop has a session for them.
    void InstallSessionTimers();
    // With any service address given: the real clients and their start-up.
    void InstallOnlineClients(const CommandLine& line);
    void QuitWhenSent();

    std::unique_ptr<platform::Application> mApp;
    std::unique_ptr<AppShell> mShell;
    std::unique_ptr<HouseAdPresenter> mAdPresenter;
    // Offline, events are still kept in the analytics spool for a later upload.
    std::unique_ptr<platform::AnalyticsSpool> mOfflineSpool;
    std::unique_ptr<AnalyticsSpoolDelivery> mOfflineDelivery;
};

}  // namespace Game
