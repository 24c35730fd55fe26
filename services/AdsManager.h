#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/StandIns.h"
#include "services/AdsListener.h"
#include "services/AnalyticsEvent.h"

namespace Game {

class RemoteConfigManager;

// The full-screen advertisements: starts the advertising SDK from the remote
// switch and game id, decides whether a placement may be shown (SDK ready,
// the switch on, a live network) and receives the SDK's events, which go to
// analytics, to the backend (a start is reported as shown) and to the
// listener of the show in progress. One per run, owned with the service clients.
class AdsManager final : public platform::HouseAds::Listener {
public:
    static constexpr const char* _TAG = " ** Quarnel Ads Manager ** ";
    static constexpr const char* defaultInterstitialID = "video";
    static constexpr const char* scoreboardInterstitialID = "scoreboardInterstitial";
    static constexpr const char* ScoreboardInterstitial = scoreboardInterstitialID;

    struct Hooks {
        std::function<bool()> isNetworkAvailable;                       // the synchronous probe
        std::function<void(const std::string& placement)> sendAdShown;  // to the backend
    };

    AdsManager(platform::HouseAds& sdk, RemoteConfigManager& remoteConfig, bool showTestAds, Hooks hooks);
    ~AdsManager() override;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    void Initialize();
    bool IsInitialized() const;
    bool ShowAds() const { return _canShowAds; }
    const std::string& GameID() const { return _gameID; }

    bool IsAdReady(const std::string& placementId) const { return mSdk.IsReady(placementId); }
    void Show(const std::string& placementId) { mSdk.Show(placementId); }
    bool IsPlacementReadyToShow(const std::string& placementId);
    // `listener` runs exactly once: when the advertisement is over (the first
    // end the SDK reports, whatever follows it), or at once when none can be shown.
    void ShowInterstitial(const std::optional<std::string>& placementId, std::function<void()> listener);
    void _ShowInterstitial(const std::string& placementId, AdsListener listener);
    static void SendEventToAnalytics(std::vector<AnalyticsParameter> parameters);

    void OnAdsReady(const std::string& placementId);
    void OnAdsDidError(const std::string& message);
    void OnAdsDidStart(const std::string& placementId);
    void OnAdsDidFinish(const std::string& placementId, platform::HouseAds::ShowResult showResult);

    platform::HouseAds& Sdk() { return mSdk; }

private:
    void OnReady(const std::string& placementId) override { OnAdsReady(placementId); }
    void OnError(const std::string& message) override { OnAdsDidError(message); }
    void OnStart(const std::string& placementId) override { OnAdsDidStart(placementId); }
    void OnFinish(const std::string& placementId, platform::HouseAds::ShowResult result) override {
        OnAdsDidFinish(placementId, result);
    }

    platform::HouseAds& mSdk;
    RemoteConfigManager& mRemoteConfig;
    bool mShowTestAds;
    Hooks mHooks;
    bool _canShowAds = false;
    std::string _gameID;
    // The listener of the show in progress; taken when the SDK reports its end.
    std::optional<AdsListener> mAdListener;
};

}  // namespace Game
