#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/StandIns.h"
#include "services/CrashReportManager.h"

namespace Game {

// The two daily reminders: every start (and every switch of the setting)
// cancels what was scheduled and, when the setting is on, schedules one
// reminder 24 hours and one 18 hours from now, each with a random text.
class DailyNotificationManager {
public:
    static constexpr const char* ChannelID = "notification_simple";
    static constexpr const char* Icon_Small = "smaller";
    static constexpr const char* Icon_Large = "larger";

    // `notificationsOn` reads the player's "Notification" setting.
    DailyNotificationManager(
        platform::ReminderScheduler& scheduler, CrashReportManager* crashReports,
        std::function<bool()> notificationsOn, std::string productName,
        std::function<std::chrono::system_clock::time_point()> now = &std::chrono::system_clock::now);

    void InitNotificationChannnel();
    void SetCrashReports(CrashReportManager* crashReports) { mCrashReports = crashReports; }
    // Where the texts' choice comes from: an index in [0, count). The
    // process-wide generator unless set.
    void SetTextChoice(std::function<int(int count)> choose) { mChoose = std::move(choose); }
    std::string GetNotification() const;
    std::vector<std::string> GetNotificationList() const;
    const std::string& GetNotificationTitle() const { return mProductName; }

private:
    platform::ReminderScheduler& mScheduler;
    CrashReportManager* mCrashReports;
    std::function<bool()> mNotificationsOn;
    std::string mProductName;
    std::function<std::chrono::system_clock::time_point()> mNow;
    std::function<int(int count)> mChoose;
};

}  // namespace Game
