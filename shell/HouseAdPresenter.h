#pragma once

#include <functional>
#include <string>

#include "platform/Elements.h"
#include "platform/StandIns.h"

namespace platform {
class Element;
class Resources;
}  // namespace platform

namespace Game {

class GameServices;

// Draws the house advertisements above everything else: the full-screen one
// with its close button (shown after CLOSE_AFTER_SECONDS; closing before
// SHOW_SECONDS is a skip, after it the show is finished), a "TEST AD" mark in
// test mode, and the top-right banner, whose click opens the advertised
// address. With autoplay, the close button is pressed as soon as it shows.
// The full-screen one takes every key while it shows: Escape or Enter close it
// once its close button is there, and nothing below it hears a key.
class HouseAdPresenter final : public platform::HouseAds::Presenter {
public:
    static constexpr const char* LAYOUT = "HouseAd";
    static constexpr const char* INTERSTITIAL_ART = "Ads/HouseInterstitial.png";
    static constexpr const char* BANNER_ART = "Ads/HouseBanner.png";
    static constexpr double CLOSE_AFTER_SECONDS = 3.0;
    static constexpr double SHOW_SECONDS = 10.0;

    HouseAdPresenter(GameServices& services, bool autoplay);
    ~HouseAdPresenter() override;
    HouseAdPresenter(const HouseAdPresenter&) = delete;
    HouseAdPresenter& operator=(const HouseAdPresenter&) = delete;

    // Whether the creative of `placement` is in the asset folder.
    static bool HasArt(const platform::Resources& resources, const std::string& placement);

    void PresentFullScreen(const std::string& placementId, bool testMode,
                           std::function<void(platform::HouseAds::ShowResult)> finished) override;
    void DismissFullScreen() override;
    void PresentBanner(const std::string& placementId, bool testMode,
                       platform::HouseAds::BannerPosition position,
                       const platform::HouseAds::BannerCallbacks& callbacks) override;
    void RemoveBanner() override;

    // The advertisement on screen now, or null.
    platform::Element* FullScreen() const { return mFullScreen.Get(); }
    platform::Element* BannerElement() const { return mBanner.Get(); }

private:
    platform::Element* Build(const char* part, bool testMode);
    void TakeTheKeys(platform::Element& shown, platform::Element* close);
    void CloseFullScreen();

    GameServices& mServices;
    bool mAutoplay;
    platform::ElementRef mFullScreen;
    platform::ElementRef mBanner;
    std::function<void(platform::HouseAds::ShowResult)> mFinished;
    double mShownAt = 0.0;
    std::function<void()> mBannerHidden;
};

}  // namespace Game
