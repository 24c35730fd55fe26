#pragma once

#include <functional>

#include "services/StartupSteps.h"

namespace Game {

class DailyNotificationManager;
class OnlineClients;
class TimerHelper;

// The start-up's steps over the real service clients. The device details
// are the app manager's message, and the reminders are kept online or not,
// so both are handed in.
class OnlineStartupSteps final : public StartupSteps {
public:
    OnlineStartupSteps(OnlineClients& services, const TimerHelper& timers,
                       DailyNotificationManager& reminders, std::function<void()> sendDeviceDetails)
        : mServices(services),
          mTimers(timers),
          mReminders(reminders),
          mSendDeviceDetails(std::move(sendDeviceDetails)) {}

    bool ProbeReachability() override;
    void ScheduleReminders() override;
    void CheckServices(Done done) override;
    void SetUpRemoteConfig(Done done) override;
    void BuildBackendAddresses() override;
    void SendDeviceDetails() override;
    void InitialiseAdvertising() override;

private:
    // Answers on a later frame even when the client answered inside the call.
    void AnswerLater(Done done, bool ok) const;

    OnlineClients& mServices;
    const TimerHelper& mTimers;
    DailyNotificationManager& mReminders;
    std::function<void()> mSendDeviceDetails;
};

}  // namespace Game
