#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Our advertising SDK: house advertisements for the game's own features. It
// knows three placements, which load after initialisation (Waiting, then Ready
// a moment later, or NoFill when their creative cannot be loaded), tells its
// listeners what happens, and hands every show to a presenter that draws it.
// A show whose presenter never reports an end is ended as Failed after
// SHOW_LIMIT_SECONDS, so a broken presenter cannot hold the game.
class HouseAds {
public:
    enum class PlacementState { Ready, NotAvailable, Disabled, Waiting, NoFill };
    enum class ShowResult { Failed, Skipped, Finished };
    enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnReady(const std::string& placementId) = 0;
        virtual void OnError(const std::string& message) = 0;
        virtual void OnStart(const std::string& placementId) = 0;
        virtual void OnFinish(const std::string& placementId, ShowResult result) = 0;
    };

    struct BannerCallbacks {
        std::function<void()> shown;
        std::function<void()> hidden;
        std::function<void()> clicked;
    };

    // Draws what the SDK shows. A full-screen show reports its end once
    // through `finished`; a banner reports through the callbacks it is given.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        virtual void PresentFullScreen(const std::string& placementId, bool testMode,
                                       std::function<void(ShowResult)> finished) = 0;
        // Takes away a full-screen show the SDK has ended itself.
        virtual void DismissFullScreen() = 0;
        virtual void PresentBanner(const std::string& placementId, bool testMode, BannerPosition position,
                                   const BannerCallbacks& callbacks) = 0;
        virtual void RemoveBanner() = 0;
    };

    // Runs `work` on the main thread after `seconds` of game time.
    using Delay = std::function<void(double seconds, std::function<void()> work)>;
    // Whether the creative of a placement can be loaded (its art is there).
    using CreativeCheck = std::function<bool(const std::string& placementId)>;

    static constexpr const char* VIDEO = "video";
    static constexpr const char* SCOREBOARD_INTERSTITIAL = "scoreboardInterstitial";
    static constexpr const char* DEFAULT_BANNER = "defaultBanner";
    static constexpr double LOAD_SECONDS = 0.5;
    static constexpr double SHOW_LIMIT_SECONDS = 60.0;

    HouseAds(Delay delay, CreativeCheck creatives);

    // A game id is a decimal number; anything else fails the initialisation
    // (an error event) and nothing loads.
    void Initialize(const std::string& gameId, bool testMode);
    void SetDebugMode(bool on) { mDebug = on; }
    bool DebugMode() const { return mDebug; }
    // Listeners are borrowed and kept once each, however often they are added.
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);
    void SetPresenter(Presenter* presenter) { mPresenter = presenter; }

    bool IsInitialized() const { return mInitialized; }
    bool IsReady(const std::string& placementId) const;
    PlacementState GetPlacementState(const std::string& placementId) const;
    // Starts a full-screen show: a start event, then a finish event when the
    // presenter reports the end. A placement that is not ready gets an error
    // event and a Failed finish.
    void Show(const std::string& placementId);

    void SetBannerPosition(BannerPosition position) { mBannerPosition = position; }
    void ShowBanner(const std::string& placementId, BannerCallbacks callbacks);
    void HideBanner(bool destroy);
    bool BannerShown() const { return mBannerShown; }

    static const char* Name(PlacementState state);
    static const char* Name(ShowResult result);

private:
    void Load(const std::string& placementId);
    void Finish(const std::string& placementId, ShowResult result, int showNumber);
    template <class F>
    void Tell(F&& event);

    Delay mDelay;
    CreativeCheck mCreatives;
    Presenter* mPresenter = nullptr;
    std::vector<Listener*> mListeners;
    std::map<std::string, PlacementState> mPlacements;
    bool mInitialized = false;
    bool mTestMode = false;
    bool mDebug = false;
    int mShowNumber = 0;  // counts shows, so a late end of an old show is ignored
    int mActiveShow = 0;  // the show in progress, 0 when none
    BannerPosition mBannerPosition = BannerPosition::BottomCenter;
    bool mBannerShown = false;
    std::string mBannerPlacement;
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
};

}  // namespace platform
