#include "shell/HouseAdPresenter.h"

#include <algorithm>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "services/OpenHyperlinks.h"
#include "shell/OrientationLayout.h"
#include "shell/RatingController.h"
#include "shell/ShellWidgets.h"
#include "table/AutoPlayer.h"
#include "timing/TimerHelper.h"

namespace Game {

namespace {

using ShowResult = platform::HouseAds::ShowResult;

constexpr const char* INTERSTITIAL_LAYOUT = "HouseAdInterstitial";
constexpr const char* BANNER_LAYOUT = "HouseAdBanner";

// The banner keeps to the window's top right corner, BANNER_MARGIN units off
// both edges, whatever the window's shape. Upright its line would read small
// (the canvas is 1920 units wide on a phone's few pixels), so it is larger there,
// zoomed as the dialogs are in a less tall window.
void PlaceBanner(platform::Element& banner, Vector2 canvas) {
    constexpr float BANNER_MARGIN = 20.0f;
    constexpr float BANNER_UPRIGHT_SCALE = 2.3f;  // a phone's usual banner: most of the width, a finger high
    const float scale = canvas.y > canvas.x ? BANNER_UPRIGHT_SCALE *
                                                  std::min(1.0f, canvas.y / OrientationLayout::DESIGN_HEIGHT)
                                            : 1.0f;
    banner.SetScale(scale);
    const Vector2 half = banner.Size() * (scale / 2.0f);
    banner.SetPosition({canvas.x / 2.0f - half.x - BANNER_MARGIN, canvas.y / 2.0f - half.y - BANNER_MARGIN});
}

}  // namespace

HouseAdPresenter::HouseAdPresenter(GameServices& services, bool autoplay)
    : mServices(services), mAutoplay(autoplay) {}

HouseAdPresenter::~HouseAdPresenter() {
    if (platform::Element* shown = mFullScreen.Get()) {
        shown->Destroy();
    }
    if (platform::Element* banner = mBanner.Get()) {
        banner->Destroy();
    }
}

bool HouseAdPresenter::HasArt(const platform::Resources& resources, const std::string& placement) {
    return resources.Exists(placement == platform::HouseAds::DEFAULT_BANNER ? BANNER_ART : INTERSTITIAL_ART);
}

platform::Element* HouseAdPresenter::Build(const char* layout, bool testMode) {
    platform::Application& app = mServices.App();
    // The last child of the persistent root draws over the scene and its overlays.
    platform::Element* root = app.Layouts().Instantiate(layout, app.PersistentRoot());
    if (root == nullptr) {
        return nullptr;
    }
    if (platform::Element* mark = root->FindDescendant("TestMark")) {
        mark->SetActive(testMode);
    }
    // Outside every scene, so arranged for an upright window by itself.
    OrientationLayout::AttachTo(*root, app.GetStage());
    return root;
}

void HouseAdPresenter::PresentFullScreen(const std::string& placementId, bool testMode,
                                         std::function<void(ShowResult)> finished) {
    DismissFullScreen();
    platform::Element* shown = Build(INTERSTITIAL_LAYOUT, testMode);
    if (shown == nullptr) {
        MyLogger::LogError(this,
                           "PresentFullScreen=>the advertisement for [" + placementId + "] did not build");
        ActionExtension::Run(finished, ShowResult::Failed);
        return;
    }
    mFullScreen = shown->Ref();
    mFinished = std::move(finished);
    mShownAt = mServices.App().GetClock().FrameTime();
    platform::Element* close = shown->FindDescendant("ButtonClose");
    if (close != nullptr) {
        close->SetActive(false);
    }
    TakeTheKeys(*shown, close);
    // Closed on the next frame: the button is not taken away inside its own click.
    ShellWidgets::BindClick(*shown, "ButtonClose", [this] {
        mServices.App().Post([this, ad = mFullScreen] {
            if (ad.Get() != nullptr) {
                CloseFullScreen();
            }
        });
    });
    mServices.Timers().CallAfterDelay(
        static_cast<float>(CLOSE_AFTER_SECONDS),
        [this, ad = mFullScreen, closeRef = close ? close->Ref() : platform::ElementRef()] {
            platform::Element* button = closeRef.Get();
            if (ad.Get() == nullptr || button == nullptr) {
                return;
            }
            button->SetActive(true);
            mServices.App().GetStage().Keys().SetFocus(button);  // Enter closes, the ring shows where
            if (mAutoplay) {
                // Like a person who wants to play on: closed as soon as it can be.
                Playing::AutoPlayer::CloseAdvertisement(mServices.App(), *button);
            }
        });
}

void HouseAdPresenter::TakeTheKeys(platform::Element& shown, platform::Element* close) {
    // Over everything, the advertisement takes every key; only Escape and
    // Enter do anything, and only once its close button shows.
    const auto closeIfShown = [closeRef = close != nullptr ? close->Ref() : platform::ElementRef()] {
        platform::Element* button = closeRef.Get();
        if (button != nullptr && button->IsActiveInHierarchy()) {
            button->GetComponent<platform::Button>()->Click();
        }
    };
    auto& keys = shown.AddComponent<platform::KeyScope>();
    keys.SetBackHandler(closeIfShown);
    keys.SetKeyHandler([closeIfShown](platform::GameKey key) {
        if (key != platform::GameKey::Enter) {
            return false;  // Tab and the arrows may only reach the close button
        }
        closeIfShown();
        return true;
    });
}

void HouseAdPresenter::CloseFullScreen() {
    platform::Element* shown = mFullScreen.Get();
    if (shown == nullptr) {
        return;
    }
    const double watched = mServices.App().GetClock().FrameTime() - mShownAt;
    auto finished = std::move(mFinished);
    mFinished = {};
    shown->Destroy();
    mFullScreen = {};
    ActionExtension::Run(finished, watched >= SHOW_SECONDS ? ShowResult::Finished : ShowResult::Skipped);
}

void HouseAdPresenter::DismissFullScreen() {
    if (platform::Element* shown = mFullScreen.Get()) {
        shown->Destroy();
    }
    mFullScreen = {};
    mFinished = {};
}

void HouseAdPresenter::PresentBanner(const std::string& placementId, bool testMode,
                                     platform::HouseAds::BannerPosition,
                                     const platform::HouseAds::BannerCallbacks& callbacks) {
    RemoveBanner();
    // At the top right, where the menu leaves room.
    platform::Element* banner = Build(BANNER_LAYOUT, testMode);
    if (banner == nullptr) {
        MyLogger::LogError(this, "PresentBanner=>the banner for [" + placementId + "] did not build");
        return;
    }
    mBanner = banner->Ref();
    platform::Stage& stage = mServices.App().GetStage();
    PlaceBanner(*banner, stage.CanvasSize());
    stage.AddViewListener(mBanner, [shown = mBanner, &stage] {
        if (platform::Element* element = shown.Get()) {
            PlaceBanner(*element, stage.CanvasSize());
        }
    });
    mBannerHidden = callbacks.hidden;
    ShellWidgets::BindClick(*banner, "ButtonBanner", [this, clicked = callbacks.clicked] {
        // On the next frame: the click takes the banner away.
        mServices.App().Post([this, clicked, shown = mBanner] {
            if (shown.Get() == nullptr) {
                return;
            }
            platform::Application& app = mServices.App();
            OpenHyperlinks::OpenURL(app, RatingController::StorePageAddress("https", app.Device().packageId));
            ActionExtension::Run(clicked);
        });
    });
    ActionExtension::Run(callbacks.shown);
}

void HouseAdPresenter::RemoveBanner() {
    platform::Element* banner = mBanner.Get();
    mBanner = {};
    if (banner == nullptr) {
        return;
    }
    banner->Destroy();
    auto hidden = std::move(mBannerHidden);
    mBannerHidden = {};
    ActionExtension::Run(hidden);
}

}  // namespace Game
