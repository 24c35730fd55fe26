#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <memory>

#include "platform/standins/BackgroundCommands.h"

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string importance = "High";
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = true;
    bool enableVibration = false;
    std::string lockScreenVisibility = "Private";
};

struct Reminder {
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;
    std::string unit;  // its session timer, empty when it has none
};

// Our local-notification service. The scheduled reminders are kept in
// reminders.json in the data folder. Where the user has a session bus (a
// desktop session), each also becomes a transient systemd user timer that
// shows a desktop notification at its time, even while the game is closed,
// and cancelling stops those timers; elsewhere (CI, containers) the file is
// all there is. A file that cannot be read is said once (standard error, or
// the log on the development host) and never replaced: a damaged one is moved
// aside (reminders.json.damaged-N, .oversized-N) and a new one begun; one
// that cannot be opened (no permission, a folder in its place) is left alone
// and the reminders are not kept.
class ReminderScheduler {
public:
    static constexpr const char* FILE_NAME = "reminders.json";
    static constexpr const char* UNIT_PREFIX = "pellmara-reminder-";

    // `timers` runs systemctl and systemd-run, which nothing waits for;
    // none: the file alone.
    ReminderScheduler(std::string dataFolder, BackgroundCommands* timers);
    void SetCommands(BackgroundCommands* timers) { mTimers = timers; }

    // Whether a user session bus is reachable, from the environment the
    // process was given (`getenv` is injectable for tests).
    static bool HasUserSessionBus(const std::function<const char*(const char*)>& getenv = &std::getenv);

    // Forgets every reminder and stops every session timer of ours, also those
    // of earlier runs that the file no longer knows. False when the
    // reminders could not be kept.
    bool CancelAll();
    bool RegisterChannel(const NotificationChannel& channel);
    // False (and nothing scheduled) for a channel that was not registered. A
    // session timer that cannot be made (known later) leaves the reminder in
    // the file alone.
    bool Schedule(Reminder reminder);

    const std::vector<Reminder>& Scheduled() const { return mReminders; }
    const std::vector<NotificationChannel>& Channels() const { return mChannels; }

    // ISO-8601 local time with its offset: 2026-12-25T04:00:00+01:00.
    static std::string LocalTimeText(std::chrono::system_clock::time_point time);
    // The arguments that make `reminder` a session timer.
    static std::vector<std::string> TimerArguments(const Reminder& reminder);
    // The arguments that stop all our session timers.
    static std::vector<std::string> StopArguments();

private:
    void Load();
    // Takes the channels and reminders of `content`, all or nothing; `reason` says why not.
    bool Parse(const std::string& content, std::string& reason);
    void SetAside(const std::string& tag, const std::string& reason);
    bool Save() const;
    void ForgetTimer(const std::string& unit);

    std::string mPath;
    bool mKept = true;  // false: the file found there is left alone and nothing is written
    BackgroundCommands* mTimers;
    std::vector<NotificationChannel> mChannels;
    std::vector<Reminder> mReminders;
    std::shared_ptr<int> mLife = std::make_shared<int>(0);  // for the timers' late answers
};

}  // namespace platform
