#pragma once

#include <functional>
#include <string>

#include "platform/StandIns.h"

namespace Game {

class AdsManager;

// The banner of the in-game menu: shown only when the placement passes the
// full readiness check; its shown and clicked callbacks go to analytics and
// the backend. Made on the first banner request, then kept for the run.
class BannerAdManager {
public:
    static constexpr const char* _TAG = " ** Quarnel Banner Ads Manager ** ";
    static constexpr const char* defaultBannerID = "defaultBanner";

    struct Hooks {
        std::function<void(const std::string& placement)> sendAdShown;
        std::function<void(const std::string& placement)> sendAdClicked;
    };

    BannerAdManager(AdsManager& ads, Hooks hooks);

    void SetPosition(platform::HouseAds::BannerPosition position);
    void Show(const std::string& placementId);
    void Hide();
    const std::string& CurrentPlacement() const { return currenctPlacementId; }

private:
    void InitBannerLoadCallbacks();

    AdsManager& mAds;
    Hooks mHooks;
    platform::HouseAds::BannerCallbacks _bannerShowOptions;
    std::string currenctPlacementId;
};

}  // namespace Game
