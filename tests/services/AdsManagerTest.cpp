// The advertising gates and the SDK's events as the game sees them, over the
// house-ads SDK with a presenter that ends each show as the test says.
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/standins/RemoteConfigClient.h"
#include "services/AnalyticsManager.h"
#include "services/BannerAdManager.h"
#include "services/RemoteConfigManager.h"
#include "tests/support/TestFiles.h"

namespace {

using Game::AdsManager;
using platform::HouseAds;

// Runs AdsManager and BannerAdManager against a HouseAds SDK that draws nothing and waits for
// nothing. The presenter here notes what it is asked to show and keeps the callbacks, so a test
// decides when and how a show ends or a banner is clicked. Work the SDK wants done later goes into
// a list that RunDelays empties, which is how placements get loaded. Outcomes are read from the
// continue callback, the presenter's notes and the recorded analytics events; those pile up, so
// tests clear them just before the step they check.
class FakePresenter final : public HouseAds::Presenter {
public:
    void PresentFullScreen(const std::string& placementId, bool testMode,
                           std::function<void(HouseAds::ShowResult)> finished) override {
        // Test mode leaves a mark, so expecting plain "video" also checks that the show was not a
        // test one.
        shown.push_back(placementId + (testMode ? " test" : ""));
        // Kept and not called, so the show stays open until the test calls end.
        end = std::move(finished);
    }
    // After this, calling end would throw std::bad_function_call.
    void DismissFullScreen() override { end = {}; }
    void PresentBanner(const std::string& placementId, bool, HouseAds::BannerPosition position,
                       const HouseAds::BannerCallbacks& callbacks) override {
        banner = placementId;
        bannerPosition = position;
        bannerCallbacks = callbacks;
    }
    // An empty banner name stands for no banner on screen. The callbacks stay, so a test can still
    // call them.
    void RemoveBanner() override { banner.clear(); }

    std::vector<std::string> shown;
    std::function<void(HouseAds::ShowResult)> end;
    std::string banner;
    // Starts away from TopRight, so finding TopRight later proves that the position was passed on.
    HouseAds::BannerPosition bannerPosition = HouseAds::BannerPosition::Center;
    HouseAds::BannerCallbacks bannerCallbacks;
};

class AdsManagerTest : public ::testing::Test {
protected:
    // The presenter is declared after the SDK, so it is handed over here, in the constructor's
    // body, when every member exists.
    AdsManagerTest() { sdk.SetPresenter(&presenter); }
    // The remote switch and game id, then the SDK started and its placements loaded.
    void Start(bool showAds, const std::string& gameId = "9929734") {
        // The switch and the game id go in as remote config defaults, so no fetch is needed.
        client.SetDefaults({{"show_ads", showAds}, {"gameid_android", gameId}});
        ads.Initialize();
        RunDelays();
    }
    void RunDelays() {
        while (!delays.empty()) {
            // The work is moved out and erased before it runs, because it may add to the list, and
            // that could move the elements. The loop looks at the list again each time, so work
            // queued by other work runs as well.
            auto work = std::move(delays.front());
            delays.erase(delays.begin());
            work();
        }
    }
    // The "event" parameters of the "QuarnelAds" events, in order.
    static std::vector<std::string> AdEvents() {
        std::vector<std::string> events;
        for (const auto& event : Game::AnalyticsManager::Recorded()) {
            if (event.name == "QuarnelAds") {
                // The first parameter must hold a string: std::get throws on another type, and at
                // throws if there are no parameters.
                events.push_back(std::get<std::string>(event.parameters.at(0).value));
            }
        }
        return events;
    }

    // Members are built from top to bottom and destroyed in reverse, so an object must stand below
    // those it is given: the queue before the http client, both before the config client, and the
    // SDK before ads.
    Game::AnalyticsManager analytics;
    platform::MainThreadQueue queue;
    platform::HttpClient http{queue};
    TestSupport::TempFolder folder;
    platform::RemoteConfigClient client{http, queue, folder.Path(), ""};
    Game::RemoteConfigManager remote{client};
    std::vector<std::function<void()>> delays;
    // The length of the delay is dropped, so tests do not wait in real time. The second argument
    // can be a check for whether a creative exists, and is left empty here.
    HouseAds sdk{[this](double, std::function<void()> work) { delays.push_back(std::move(work)); }, {}};
    FakePresenter presenter;
    // Read through the hook given to ads at the time of asking, so a test can cut the network in
    // mid-course.
    bool network = true;
    std::vector<std::string> reportedShown;
    AdsManager ads{
        sdk,
        remote,
        false,
        {[this] { return network; }, [this](const std::string& p) { reportedShown.push_back(p); }}};
};

TEST_F(AdsManagerTest, EachGateAloneKeepsTheAdvertisementAwayAndTheGameGoesOnAtOnce) {
    // Each row spoils one condition and keeps the others good, so a gate that stopped working
    // would let its own row's show through.
    const struct {
        const char* name;
        bool showAds;
        std::string gameId;
        bool network;
        bool loaded;
    } cases[] = {
        {"switch off", false, "9929734", true, true},
        {"short game id", true, "123456", true, true},
        {"no network", true, "9929734", false, true},
        {"still Waiting", true, "9929734", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new SDK for each row, since a placement loaded for an earlier row would already be
        // ready in the "still Waiting" one.
        HouseAds fresh([this](double, std::function<void()> work) { delays.push_back(std::move(work)); }, {});
        fresh.SetPresenter(&presenter);
        AdsManager manager(fresh, remote, false, {[&] { return c.network; }, {}});
        client.SetDefaults({{"show_ads", c.showAds}, {"gameid_android", c.gameId}});
        manager.Initialize();
        // Leaving the queued work undone is what keeps the placement waiting.
        if (c.loaded) {
            RunDelays();
        }
        Game::AnalyticsManager::ClearRecorded();
        presenter.shown.clear();
        int continued = 0;
        manager.ShowInterstitial(std::string("scoreboardInterstitial"), [&] { ++continued; });
        // Checked straight after the call, with no delays run: the game must have gone on within
        // ShowInterstitial itself.
        EXPECT_EQ(continued, 1);
        EXPECT_TRUE(presenter.shown.empty());
        EXPECT_EQ(AdEvents(), std::vector<std::string>{"Placement not ready"});
        // Drops work queued by this row's SDK, which no longer exists when the next row runs.
        delays.clear();
    }
}

TEST_F(AdsManagerTest, AShowWithoutAPlacementIsTheVideoOneAndEveryEndContinuesTheGame) {
    Start(true);
    for (auto result :
         {HouseAds::ShowResult::Finished, HouseAds::ShowResult::Skipped, HouseAds::ShowResult::Failed}) {
        SCOPED_TRACE(HouseAds::Name(result));
        Game::AnalyticsManager::ClearRecorded();
        presenter.shown.clear();
        reportedShown.clear();
        int continued = 0;
        ads.ShowInterstitial(std::nullopt, [&] { ++continued; });
        ASSERT_EQ(presenter.shown, std::vector<std::string>{"video"});
        EXPECT_EQ(reportedShown, std::vector<std::string>{"video"});  // the start is reported as shown
        // An open show holds the game back until the presenter reports its end.
        EXPECT_EQ(continued, 0);
        presenter.end(result);
        EXPECT_EQ(continued, 1);
        // The names are the same for all three results; a skipped or failed show also reports a
        // finish.
        EXPECT_EQ(AdEvents(),
                  (std::vector<std::string>{"Show", "OnQuarnelAdsDidStart", "OnQuarnelAdsDidFinish"}));
        RunDelays();  // the next creative loads
    }
}

// Whatever the SDK reports once a show has begun, and in whatever order, the
// game goes on exactly once, at the first end; the show's own end, coming
// last, changes nothing either.
TEST_F(AdsManagerTest, AShowContinuesTheGameOnceAtItsFirstEndWhateverTheSdkReportsAfter) {
    using R = HouseAds::ShowResult;
    const struct {
        const char* name;
        std::vector<std::string> events;  // "error" or a finish's result
    } cases[] = {
        {"error after finish", {"Finished", "error"}},
        {"finish after error", {"error", "Failed"}},
        {"two finishes", {"Finished", "Finished"}},
        {"a skip, then a failure and an error", {"Skipped", "Failed", "error"}},
        {"two errors", {"error", "error"}},
    };
    Start(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int continued = 0;
        ads.ShowInterstitial(std::string("video"), [&] { ++continued; });
        // Looks at the last entry because the list is not cleared between rows.
        ASSERT_EQ(presenter.shown.back(), "video");
        ASSERT_EQ(continued, 0);
        for (const std::string& event : c.events) {
            if (event == "error") {
                // The manager's handlers are called directly, with the show still open in the SDK,
                // so a row can give the events in any order.
                ads.OnAdsDidError("late");
            } else {
                ads.OnAdsDidFinish("video", event == "Finished"  ? R::Finished
                                            : event == "Skipped" ? R::Skipped
                                                                 : R::Failed);
            }
            // Checked after every event: the first must bring the count to 1, and no later one may
            // bring it to 2.
            EXPECT_EQ(continued, 1) << "after " << event;
        }
        presenter.end(R::Finished);  // the SDK's own end of the show
        RunDelays();                 // and its placement's reload
        EXPECT_EQ(continued, 1);
    }
}

// The seen fault: the creative went missing after the show had started, so
// the show failed at once and the reload after it had no fill; and a show the
// SDK cannot present at all is an error and a Failed finish. Each goes on once.
TEST_F(AdsManagerTest, AShowTheSdkFailsInTwoEventsContinuesTheGameOnce) {
    // Reports the failure from inside PresentFullScreen, so the end arrives while ShowInterstitial
    // is still running.
    struct FailingPresenter final : HouseAds::Presenter {
        void PresentFullScreen(const std::string&, bool,
                               std::function<void(HouseAds::ShowResult)> finished) override {
            finished(HouseAds::ShowResult::Failed);
        }
        void DismissFullScreen() override {}
        void PresentBanner(const std::string&, bool, HouseAds::BannerPosition,
                           const HouseAds::BannerCallbacks&) override {}
        void RemoveBanner() override {}
    };
    const struct {
        const char* name;
        bool presenter;
        std::vector<std::string> events;
    } cases[] = {
        {"creative lost after the start",
         true,
         {"Show", "OnQuarnelAdsDidStart", "OnQuarnelAdsDidFinish", "OnQuarnelAdsDidError"}},
        {"nothing can present it", false, {"Show", "OnQuarnelAdsDidError", "OnQuarnelAdsDidFinish"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the SDK whose check reads it by reference, so it outlives that SDK.
        bool creativeThere = true;
        FailingPresenter failing;
        HouseAds houseAds([this](double, std::function<void()> work) { delays.push_back(std::move(work)); },
                          [&](const std::string&) { return creativeThere; });
        houseAds.SetPresenter(c.presenter ? &failing : nullptr);
        AdsManager manager(houseAds, remote, false, {[] { return true; }, {}});
        client.SetDefaults({{"show_ads", true}, {"gameid_android", "9929734"}});
        manager.Initialize();
        RunDelays();
        // Taken away after the placement has loaded: the show still passes the ready gate, and the
        // reload afterwards finds nothing.
        creativeThere = false;
        Game::AnalyticsManager::ClearRecorded();
        int continued = 0;
        manager.ShowInterstitial(std::string("scoreboardInterstitial"), [&] { ++continued; });
        EXPECT_EQ(continued, 1);
        RunDelays();  // the placement reloads and finds no creative
        EXPECT_EQ(continued, 1);
        // In the first row the closing error comes from the reload. In the second there is no
        // start event, and the error comes before the finish.
        EXPECT_EQ(AdEvents(), c.events);
    }
}

// The SDK's answers and the banner's callbacks each report one "QuarnelAds"
// event with exactly these parameters (placement under "id" or "msg").
TEST_F(AdsManagerTest, SdkAndBannerCallbacksReportTheirExactParameters) {
    Start(true);
    Game::BannerAdManager banner(ads, {});
    banner.Show(Game::BannerAdManager::defaultBannerID);
    ASSERT_EQ(presenter.banner, "defaultBanner");
    // Removes what the start and the banner's Show recorded, so the list below holds just the
    // seven calls that follow.
    Game::AnalyticsManager::ClearRecorded();
    ads.OnAdsReady("video");
    ads.OnAdsDidError("no fill");
    ads.OnAdsDidStart("video");
    ads.OnAdsDidFinish("video", HouseAds::ShowResult::Skipped);
    // These are the callbacks the banner manager handed to the presenter. The click goes last
    // because it takes the banner down.
    presenter.bannerCallbacks.shown();
    presenter.bannerCallbacks.hidden();
    presenter.bannerCallbacks.clicked();
    using P = Game::AnalyticsParameter;
    auto text = [](const char* value) { return std::string(value); };
    const std::vector<Game::AnalyticsEvent> expected = {
        {"QuarnelAds", {P{"event", text("OnQuarnelAdsReady")}, P{"id", text("video")}}},
        {"QuarnelAds", {P{"event", text("OnQuarnelAdsDidError")}, P{"msg", text("no fill")}}},
        {"QuarnelAds", {P{"event", text("OnQuarnelAdsDidStart")}, P{"msg", text("video")}}},
        {"QuarnelAds",
         {P{"event", text("OnQuarnelAdsDidFinish")}, P{"msg", text("video")}, P{"result", text("Skipped")}}},
        {"QuarnelAds", {P{"event", text("Banner show")}}},
        {"QuarnelAds", {P{"event", text("Banner hide")}}},
        {"QuarnelAds", {P{"event", text("Banner Click")}}},
    };
    // Compares whole events, so an extra parameter, another order or a second report of the same
    // call fails.
    EXPECT_EQ(Game::AnalyticsManager::Recorded(), expected);
}

TEST_F(AdsManagerTest, TheBannerShowsTopRightReportsItselfAndAClickDestroysItBeforeItIsReported) {
    Start(true);
    std::vector<std::string> backend;
    Game::BannerAdManager banner(ads, {[&](const std::string& p) { backend.push_back("shown " + p); },
                                       [&](const std::string& p) {
                                           // Checked inside the click hook, the one moment that
                                           // shows the banner was gone before the click was
                                           // reported; afterwards both orders would look alike.
                                           EXPECT_TRUE(presenter.banner.empty());
                                           backend.push_back("clicked " + p);
                                       }});
    banner.SetPosition(HouseAds::BannerPosition::TopRight);
    banner.Show(Game::BannerAdManager::defaultBannerID);
    ASSERT_EQ(presenter.banner, "defaultBanner");
    EXPECT_EQ(presenter.bannerPosition, HouseAds::BannerPosition::TopRight);
    presenter.bannerCallbacks.shown();
    presenter.bannerCallbacks.clicked();
    EXPECT_EQ(backend, (std::vector<std::string>{"shown defaultBanner", "clicked defaultBanner"}));

    // The click has already removed the banner, so an empty name at the end means that Show put up
    // no new one without a network.
    network = false;
    RunDelays();
    banner.Show(Game::BannerAdManager::defaultBannerID);
    EXPECT_TRUE(presenter.banner.empty());
}

}  // namespace
