/*
 * Implements the start-up steps over OnlineClients. BuildBackendAddresses needs the server data
 * that SetUpRemoteConfig obtains, and the device details need the addresses built from it, so the
 * caller has to keep that order.
 */
#include "backend/OnlineStartupSteps.h"

#include "backend/OnlineClients.h"
#include "common/core/ActionExtension.h"
#include "services/DailyNotificationManager.h"
#include "timing/TimerHelper.h"

namespace Game {

bool OnlineStartupSteps::ProbeReachability() {
    return mServices.Connectivity().IsNetworkAvailable();
}

void OnlineStartupSteps::ScheduleReminders() {
    mReminders.InitNotificationChannnel();
}

void OnlineStartupSteps::CheckServices(Done done) {
    ServicesInitController& init = mServices.ServicesInit();
    init.Init([this, &init, done = std::move(done)] { AnswerLater(done, init.HasDefaultInstance()); });
}

void OnlineStartupSteps::SetUpRemoteConfig(Done done) {
    platform::RemoteConfigClient& client = mServices.RemoteConfigClient();
    mServices.RemoteConfig().Initialize([this, &client, done = std::move(done)] {
        // Initialize calling back does not by itself mean success: done gets true only if the last
        // fetch status is Success at that moment.
        AnswerLater(done, client.Info().status == platform::RemoteConfigClient::LastFetchStatus::Success);
    });
}

void OnlineStartupSteps::BuildBackendAddresses() {
    mServices.Addresses().MakeURLFromRemoteConfig(mServices.RemoteConfig());
}

void OnlineStartupSteps::SendDeviceDetails() {
    ActionExtension::Run(mSendDeviceDetails);
}

void OnlineStartupSteps::InitialiseAdvertising() {
    mServices.Ads().Initialize();
}

void OnlineStartupSteps::AnswerLater(Done done, bool ok) const {
    // An empty done means nobody waits for the answer, so no timer is started.
    if (done) {
        mTimers.CallAfterDelay(0.0f, [done = std::move(done), ok] { done(ok); });
    }
}

}  // namespace Game
