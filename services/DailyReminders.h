#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Routines.h"
#include "platform/StandIns.h"
#include "services/DailyNotificationManager.h"

namespace Game {

class CrashReportManager;

// The daily reminders of one run, online or not: the local-notification
// service over the data folder and the manager that schedules the two
// reminders. The reminders are kept in the file alone until a command runner
// is given (the desktop's session timers, made off the main thread: the game
// never waits for them); a platform without processes never gives one.
class DailyReminders {
public:
    // `notificationsOn` reads the player's "Notification" setting.
    DailyReminders(const std::string& dataFolder, platform::MainThreadQueue& queue, std::string productName,
                   std::function<bool()> notificationsOn);
    ~DailyReminders();
    DailyReminders(const DailyReminders&) = delete;
    DailyReminders& operator=(const DailyReminders&) = delete;

    // Session timers through `runner` from now on.
    void SetCommandRunner(std::unique_ptr<platform::CommandRunner> runner);
    // Where a failed run is reported; none on a run without the crash service.
    void SetCrashReports(CrashReportManager* crashReports) { mReminders.SetCrashReports(crashReports); }

    DailyNotificationManager& Reminders() { return mReminders; }
    platform::ReminderScheduler& Scheduler() { return mScheduler; }

private:
    platform::MainThreadQueue& mQueue;
    std::unique_ptr<platform::BackgroundCommands> mCommands;  // outlives the scheduler that uses it
    platform::ReminderScheduler mScheduler;
    DailyNotificationManager mReminders;
};

}  // namespace Game
