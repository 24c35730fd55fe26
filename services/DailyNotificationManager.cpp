/*
 * Replaces the scheduled reminders with a fresh pair. InitNotificationChannnel cancels the old
 * ones, reads the setting, registers the channel and then schedules, in that order. A step that
 * answers false becomes an exception, which ends the run and is logged and reported in one place.
 */
#include "services/DailyNotificationManager.h"

#include <stdexcept>

#include "common/core/MyLogger.h"
#include "common/core/RandomSource.h"

namespace Game {

namespace {
constexpr const char* LOG_PREFIX = "DailyNotificationManager => InitNotificationChannnel => ";

// Turns a false answer into an exception so that the steps share one catch; a failed registration
// reads "cannot register the channel".
void Require(bool done, const char* what) {
    if (!done) {
        throw std::runtime_error(std::string("cannot ") + what);
    }
}
}  // namespace

DailyNotificationManager::DailyNotificationManager(platform::ReminderScheduler& scheduler,
                                                   CrashReportManager* crashReports,
                                                   std::function<bool()> notificationsOn,
                                                   std::string productName,
                                                   std::function<std::chrono::system_clock::time_point()> now)
    : mScheduler(scheduler),
      mCrashReports(crashReports),
      mNotificationsOn(std::move(notificationsOn)),
      mProductName(std::move(productName)),
      mNow(std::move(now)) {}

std::vector<std::string> DailyNotificationManager::GetNotificationList() const {
    return {"Forgot something! Play " + mProductName + " now to bit artificial intelligence(AI).",
            "Are you bored! Play " + mProductName + " now.",
            "You haven't shown your skill to Computer. Would you like to do it now?"};
}

std::string DailyNotificationManager::GetNotification() const {
    const auto list = GetNotificationList();
    const int count = static_cast<int>(list.size());
    // The index is not checked here, so a chooser must keep to the range it is given: with three
    // texts, 0, 1 or 2.
    return list[static_cast<std::size_t>(mChoose ? mChoose(count) : RandomSource::Range(0, count))];
}

void DailyNotificationManager::InitNotificationChannnel() {
    MyLogger::LogError(nullptr, std::string(LOG_PREFIX) + "called...");
    try {
        // Cancelling comes before the setting is read, so switching reminders off also removes
        // those already scheduled, and repeated starts do not pile up more.
        Require(mScheduler.CancelAll(), "cancel the scheduled reminders");
        // With no setting reader given, reminders count as on.
        if (mNotificationsOn && !mNotificationsOn()) {
            return;
        }
        Require(mScheduler.RegisterChannel({ChannelID, "Default Channel", "Simple Schedule notifications"}),
                "register the channel");
        // Read once, so the two times stay exactly six hours apart: from 10:00, the reminders fall
        // at 10:00 and 04:00 the next day.
        const auto now = mNow();
        for (const auto delay : {std::chrono::hours(24), std::chrono::hours(18)}) {
            // Each turn draws its own text, so both reminders can carry the same one. If the
            // second is refused, the first stays scheduled.
            Require(mScheduler.Schedule({ChannelID, GetNotificationTitle(), GetNotification(), Icon_Small,
                                         Icon_Large, now + delay, ""}),
                    "schedule a reminder");
        }
        MyLogger::LogError(nullptr, std::string(LOG_PREFIX) + "Complete...");
    } catch (const std::exception& e) {
        // The failure ends here and the caller is not told of it; the crash reporter is optional
        // and may be null.
        MyLogger::LogError(nullptr, std::string(LOG_PREFIX) + "e " + e.what());
        if (mCrashReports != nullptr) {
            mCrashReports->LogException(e);
        }
    }
}

}  // namespace Game
