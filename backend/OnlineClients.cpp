/*
 * Builds the outside service clients of one run and wires them together. Members are constructed
 * in their declared order, so the spool exists before the crash reports that write to it, and the
 * remote configuration before the advertising that uses it. The advertising hooks look up
 * mAdReports when they fire, so SetAdReports may be called after construction.
 */
#include "backend/OnlineClients.h"

#include "common/core/ActionExtension.h"
#include "platform/Application.h"
#include "timing/TimerHelper.h"

namespace Game {

OnlineClients::OnlineClients(platform::Application& app, const ServiceAddresses& addresses,
                             const TimerHelper& timers, Settings settings)
    : mHttp(app.Http()),
      mSpool(app.Http(), app.DataFolder(), addresses.collector,
             AnalyticsSpoolDelivery::LineStampOf(app.Device())),
      mCrashReports(mSpool, true),
      mDelivery(mSpool),
      mServicesInit(mSpool, mCrashReports, true),
      mRemoteClient(app.Http(), app.Queue(), app.DataFolder(), addresses.remoteConfig),
      mRemoteConfig(mRemoteClient),
      mIdentity{app.Device().uniqueDeviceId, app.Device().packageId},
      mConnectivity(app.Http(), addresses.probe),
      mHouseAds(
          [&timers](double seconds, std::function<void()> work) {
              timers.CallAfterDelay(float(seconds), std::move(work));
          },
          std::move(settings.creatives)),
      mAds(mHouseAds, mRemoteConfig, settings.developmentHost,
           {[this] { return mConnectivity.IsNetworkAvailable(); },
            [this](const std::string& placement) { ActionExtension::Run(mAdReports.shown, placement); }}) {
    mSpool.SetTimer([&timers](std::chrono::milliseconds delay, std::function<void()> work) {
        // The spool counts in milliseconds and the timers in seconds: 1500 becomes 1.5. The timers
        // are held by reference and must outlive this use.
        timers.CallAfterDelay(static_cast<float>(delay.count()) / 1000.0f, std::move(work));
    });
}

OnlineClients::~OnlineClients() = default;

BannerAdManager& OnlineClients::Banner() {
    if (!mBanner) {
        // The manager refers to mAds and its hooks to this object; mBanner is declared last, so it
        // is destroyed before them.
        mBanner = std::make_unique<BannerAdManager>(
            mAds, BannerAdManager::Hooks{[this](const std::string& placement) {
                                             ActionExtension::Run(mAdReports.shown, placement);
                                         },
                                         [this](const std::string& placement) {
                                             ActionExtension::Run(mAdReports.clicked, placement);
                                         }});
    }
    return *mBanner;
}

}  // namespace Game
