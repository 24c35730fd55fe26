#pragma once

#include <memory>
#include <string>

#include "backend/ConnectivityHelper.h"
#include "backend/ServerConnectionConfig.h"
#include "backend/ServerConnectionHelper.h"
#include "platform/StandIns.h"
#include "services/AdsManager.h"
#include "services/AnalyticsSpoolDelivery.h"
#include "services/BannerAdManager.h"
#include "services/CrashReportManager.h"
#include "services/RemoteConfigManager.h"
#include "services/ServicesInitController.h"

namespace platform {
class Application;
}

namespace Game {

class TimerHelper;

// Where the outside services are: the remote configuration document, the
// analytics collector and the reachability probe page. Empty: not used.
struct ServiceAddresses {
    std::string remoteConfig;
    std::string collector;
    std::string probe;

    bool Any() const { return !remoteConfig.empty() || !collector.empty() || !probe.empty(); }
};

// The clients of the outside services for one run, over the engine's HTTP
// client and data folder: spools with their crash reports, the remote
// configuration, the backend's addresses, the probe and the advertising SDK
// with its two managers. The backend messages are sent from
// the app manager through these.
class OnlineClients {
public:
    // How the backend reports a shown or clicked advertisement (the app manager's messages).
    struct AdReports {
        std::function<void(const std::string& placement)> shown;
        std::function<void(const std::string& placement)> clicked;
    };

    struct Settings {
        bool developmentHost = false;                 // test advertisements
        platform::HouseAds::CreativeCheck creatives;  // whether a placement's house art is there
    };

    OnlineClients(platform::Application& app, const ServiceAddresses& addresses, const TimerHelper& timers,
                  Settings settings);
    ~OnlineClients();
    OnlineClients(const OnlineClients&) = delete;
    OnlineClients& operator=(const OnlineClients&) = delete;

    void SetAdReports(AdReports reports) { mAdReports = std::move(reports); }

    platform::HttpClient& Http() { return mHttp; }
    platform::AnalyticsSpool& Spool() { return mSpool; }
    CrashReportManager& CrashReports() { return mCrashReports; }
    ServicesInitController& ServicesInit() { return mServicesInit; }
    platform::RemoteConfigClient& RemoteConfigClient() { return mRemoteClient; }
    RemoteConfigManager& RemoteConfig() { return mRemoteConfig; }
    ServerHandler::ServerConnectionConfig& Addresses() { return mAddresses; }
    const ServerHandler::ServerConnectionIdentity& Identity() const { return mIdentity; }
    ServerHandler::ConnectivityHelper& Connectivity() { return mConnectivity; }
    platform::HouseAds& HouseAds() { return mHouseAds; }
    AdsManager& Ads() { return mAds; }
    // Made on the first banner request, as the banner manager starts the
    // advertising again when it is not running.
    BannerAdManager& Banner();

private:
    platform::HttpClient& mHttp;
    platform::AnalyticsSpool mSpool;
    CrashReportManager mCrashReports;
    AnalyticsSpoolDelivery mDelivery;
    ServicesInitController mServicesInit;
    platform::RemoteConfigClient mRemoteClient;
    RemoteConfigManager mRemoteConfig;
    ServerHandler::ServerConnectionConfig mAddresses;
    ServerHandler::ServerConnectionIdentity mIdentity;
    ServerHandler::ConnectivityHelper mConnectivity;
    platform::HouseAds mHouseAds;
    AdReports mAdReports;
    AdsManager mAds;
    std::unique_ptr<BannerAdManager> mBanner;
};

}  // namespace Game
