/*
 * Lets the start-up run through without a network: steps that need an answer get a failure, and
 * those that would send or set up something online only log that they did not. The reminders go to
 * their manager as usual. Both failing steps share AnswerLater, so their callers are answered in
 * the same way.
 */
#include "services/OfflineStartupSteps.h"

#include "common/core/MyLogger.h"
#include "services/DailyNotificationManager.h"
#include "timing/TimerHelper.h"

namespace Game {

namespace {

// The lines keep the title they were known by (the class was renamed).
LogTitle Title() {
    // A fixed title is passed instead of the object, so log searches for the old name still find
    // these lines.
    return LogTitle::Named("OfflineStartupServices");
}

}  // namespace

bool OfflineStartupSteps::ProbeReachability() {
    return false;
}

void OfflineStartupSteps::ScheduleReminders() {
    mReminders.InitNotificationChannnel();
}

void OfflineStartupSteps::CheckServices(Done done) {
    MyLogger::LogWarning(Title(), "CheckServices=>no analytics or crash service reachable");
    AnswerLater(std::move(done), false);
}

void OfflineStartupSteps::SetUpRemoteConfig(Done done) {
    MyLogger::LogWarning(Title(), "SetUpRemoteConfig=>fetch failed: offline");
    AnswerLater(std::move(done), false);
}

void OfflineStartupSteps::BuildBackendAddresses() {
    MyLogger::LogWarning(Title(), "BuildBackendAddresses=>no remote data: no backend addresses");
}

void OfflineStartupSteps::SendDeviceDetails() {
    MyLogger::LogWarning(Title(), "SendDeviceDetails=>no backend address: request dropped");
}

void OfflineStartupSteps::InitialiseAdvertising() {
    MyLogger::Log(Title(), "InitialiseAdvertising=>no advertising service: none will be shown");
}

void OfflineStartupSteps::AnswerLater(Done done, bool ok) const {
    // An empty callback means nobody waits for the answer, so nothing is queued.
    if (!done) {
        return;
    }
    // With the answer on a later frame, the caller can finish its own step before done runs. The
    // callback is moved into the lambda, since the parameter is gone by then.
    mTimers.CallAfterDelay(0.0f, [done = std::move(done), ok] { done(ok); });
}

}  // namespace Game
