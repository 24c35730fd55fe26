/*
 * Carries out the start-up steps by forwarding each one to a service client. The two steps that
 * finish later turn the client's state into a yes or no and pass it to AnswerLater, which delivers
 * it through a timer.
 */
#include "backend/OnlineStartupServices.h"

#include "backend/OnlineServices.h"
#include "common/core/ActionExtension.h"
#include "services/DailyNotificationManager.h"
#include "timing/TimerHelper.h"

namespace Game {

bool OnlineStartupServices::ProbeReachability() {
    return mServices.Connectivity().IsNetworkAvailable();
}

void OnlineStartupServices::ScheduleReminders() {
    mReminders.InitNotificationChannnel();
}

void OnlineStartupServices::CheckServices(Done done) {
    ServicesInitController& init = mServices.ServicesInit();
    // The result is read when Init reports back, not when the step starts, so this object must
    // live until then.
    init.Init([this, &init, done = std::move(done)] { AnswerLater(done, init.HasDefaultInstance()); });
}

void OnlineStartupServices::SetUpRemoteConfig(Done done) {
    platform::RemoteConfigClient& client = mServices.RemoteConfigClient();
    mServices.RemoteConfig().Initialize([this, &client, done = std::move(done)] {
        AnswerLater(done, client.Info().status == platform::RemoteConfigClient::LastFetchStatus::Success);
    });
}

void OnlineStartupServices::BuildBackendAddresses() {
    mServices.Addresses().MakeURLFromRemoteConfig(mServices.RemoteConfig());
}

void OnlineStartupServices::SendDeviceDetails() {
    ActionExtension::Run(mSendDeviceDetails);
}

void OnlineStartupServices::InitialiseAdvertising() {
    mServices.Ads().Initialize();
}

void OnlineStartupServices::AnswerLater(Done done, bool ok) const {
    if (done) {
        // A zero delay still goes through the timers, so done is not called directly from the
        // client's callback.
        mTimers.CallAfterDelay(0.0f, [done = std::move(done), ok] { done(ok); });
    }
}

}  // namespace Game
