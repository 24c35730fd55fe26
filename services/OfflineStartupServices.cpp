/*
 * Answers the start-up steps as a device with no network would. The reachability probe says no,
 * the services check and the remote configuration report failure through AnswerLater, and the
 * remaining online steps only write a log line. Reminders are the exception and are really
 * scheduled.
 */
#include "services/OfflineStartupServices.h"

#include "common/core/MyLogger.h"
#include "services/DailyNotificationManager.h"
#include "timing/TimerHelper.h"

namespace Game {

bool OfflineStartupServices::ProbeReachability() {
    return false;
}

void OfflineStartupServices::ScheduleReminders() {
    mReminders.InitNotificationChannnel();
}

void OfflineStartupServices::CheckServices(Done done) {
    MyLogger::LogWarning(this, "CheckServices=>no analytics or crash service reachable");
    AnswerLater(std::move(done), false);
}

void OfflineStartupServices::SetUpRemoteConfig(Done done) {
    MyLogger::LogWarning(this, "SetUpRemoteConfig=>fetch failed: offline");
    AnswerLater(std::move(done), false);
}

void OfflineStartupServices::BuildBackendAddresses() {
    MyLogger::LogWarning(this, "BuildBackendAddresses=>no remote data: no backend addresses");
}

void OfflineStartupServices::SendDeviceDetails() {
    MyLogger::LogWarning(this, "SendDeviceDetails=>no backend address: request dropped");
}

void OfflineStartupServices::InitialiseAdvertising() {
    MyLogger::Log(this, "InitialiseAdvertising=>no advertising service: none will be shown");
}

void OfflineStartupServices::AnswerLater(Done done, bool ok) const {
    // A caller may pass no callback; returning here keeps an empty function from being called
    // later, which would throw.
    if (!done) {
        return;
    }
    // The answer goes through the timers even at zero delay, and the lambda holds the callback
    // itself, not this object.
    mTimers.CallAfterDelay(0.0f, [done = std::move(done), ok] { done(ok); });
}

}  // namespace Game
