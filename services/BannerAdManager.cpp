/*
 * Shows and hides the banner through the SDK that AdsManager holds, and reports what happens to
 * it. The constructor starts advertising if needed and fills in the callbacks once; Show then
 * passes them along with a placement. The callbacks run later and read the current placement from
 * this object, so it must outlive any banner that can still call back.
 */
#include "services/BannerAdManager.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "services/AdsManager.h"

namespace Game {

namespace {

void Warn(const std::string& text) {
    MyLogger::LogWarning(LogTitle{}, std::string(BannerAdManager::_TAG) + text);
}

}  // namespace

BannerAdManager::BannerAdManager(AdsManager& ads, Hooks hooks) : mAds(ads), mHooks(std::move(hooks)) {
    MyLogger::Log(this, "BannerAdManager Constructor Called...");
    // AdsManager may have been started already by another user, so it is initialised here only
    // when it has not been.
    if (!mAds.IsInitialized()) {
        mAds.Initialize();
    }
    InitBannerLoadCallbacks();
}

void BannerAdManager::InitBannerLoadCallbacks() {
    MyLogger::Log(this, "InitBannerLoadCallbacks Called...");
    _bannerShowOptions.shown = [this] {
        Warn(" => Show[showCallback]");
        AdsManager::SendEventToAnalytics({{"event", std::string("Banner show")}});
        ActionExtension::Run(mHooks.sendAdShown, currenctPlacementId);
    };
    _bannerShowOptions.hidden = [] {
        Warn(" => Show[hideCallback]");
        AdsManager::SendEventToAnalytics({{"event", std::string("Banner hide")}});
    };
    _bannerShowOptions.clicked = [this] {
        mAds.Sdk().HideBanner(true);
        Warn(" => Show[clickCallback]");
        AdsManager::SendEventToAnalytics({{"event", std::string("Banner Click")}});
        ActionExtension::Run(mHooks.sendAdClicked, currenctPlacementId);
    };
}

void BannerAdManager::SetPosition(platform::HouseAds::BannerPosition position) {
    mAds.Sdk().SetBannerPosition(position);
}

void BannerAdManager::Show(const std::string& placementId) {
    // A placement that is not ready leaves the earlier name in place, so callbacks of a banner
    // already up still report their own placement.
    if (!mAds.IsPlacementReadyToShow(placementId)) {
        return;
    }
    // Set before the SDK call, because the shown callback sends this name to the backend and could
    // run during that call.
    currenctPlacementId = placementId;
    mAds.Sdk().ShowBanner(placementId, _bannerShowOptions);
}

void BannerAdManager::Hide() {
    mAds.Sdk().HideBanner(false);
}

}  // namespace Game
