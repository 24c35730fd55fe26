#pragma once

#include "services/StartupSteps.h"

namespace Game {

class DailyNotificationManager;
class TimerHelper;

// The start-up steps of a device without network and without the hosted
// services: no network, a failed services check, a failed fetch, no backend
// addresses, and messages dropped; the reminders, local to the device, are
// scheduled all the same. The app runs on this until the real clients are
// installed; the start-up must get through it anyway.
class OfflineStartupSteps final : public StartupSteps {
public:
    // The answers come through the delayed calls, so on a later frame.
    OfflineStartupSteps(const TimerHelper& timers, DailyNotificationManager& reminders)
        : mTimers(timers), mReminders(reminders) {}

    bool ProbeReachability() override;
    void ScheduleReminders() override;
    void CheckServices(Done done) override;
    void SetUpRemoteConfig(Done done) override;
    void BuildBackendAddresses() override;
    void SendDeviceDetails() override;
    void InitialiseAdvertising() override;

private:
    void AnswerLater(Done done, bool ok) const;

    const TimerHelper& mTimers;
    DailyNotificationManager& mReminders;
};

}  // namespace Game
