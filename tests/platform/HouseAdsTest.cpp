/*
 * Checks how HouseAds loads placements, runs full-screen shows and banners, and tells its
 * listeners about them. The fixture supplies everything around it: a clock moved by hand, a set of
 * placements without a creative, a listener that writes events down as text, and a presenter that
 * shows nothing but keeps the callbacks it is given. A test initialises, advances past the load
 * time, shows something, and then either calls a kept callback or lets time pass. Delayed work
 * runs only inside Advance, so the event lists can be compared exactly.
 */
#include "platform/standins/HouseAds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::HouseAds;
using State = HouseAds::PlacementState;
using Result = HouseAds::ShowResult;

// Delayed work on a clock the test moves.
struct ManualDelay {
    double now = 0.0;
    // Pairs of absolute due time and work, in the order they were asked for, not sorted by time.
    std::vector<std::pair<double, std::function<void()>>> due;

    // The function holds a pointer to this object, so the clock must stay where it is for as long
    // as anything may still ask for a delay.
    HouseAds::Delay Function() {
        return [this](double seconds, std::function<void()> work) {
            due.emplace_back(now + seconds, std::move(work));
        };
    }
    // Time jumps first and the work runs afterwards, so work that asks for a further delay counts
    // from the end of the jump. After Advance(10), work due at 1 that asks for 2 more seconds is
    // queued for 12, not 3.
    void Advance(double seconds) {
        now += seconds;
        // The search starts over after each piece of work, because that work may have added
        // entries. It ends when a whole pass finds nothing due.
        for (bool ran = true; ran;) {
            ran = false;
            for (std::size_t i = 0; i < due.size(); ++i) {
                // The small slack keeps rounding in the summed times from holding back work that
                // is due exactly now.
                if (due[i].first <= now + 1e-9) {
                    // Moved out and erased before the call: the work may append to the list, which
                    // could move its own function while it runs, and an entry still listed would
                    // be found again.
                    auto work = std::move(due[i].second);
                    due.erase(due.begin() + static_cast<std::ptrdiff_t>(i));
                    work();
                    ran = true;
                    break;
                }
            }
        }
    }
};

struct RecordingListener : HouseAds::Listener {
    std::vector<std::string> events;
    void OnReady(const std::string& p) override { events.push_back("ready " + p); }
    void OnError(const std::string& m) override { events.push_back("error " + m); }
    void OnStart(const std::string& p) override { events.push_back("start " + p); }
    void OnFinish(const std::string& p, Result r) override {
        events.push_back("finish " + p + " " + HouseAds::Name(r));
    }
};

struct RecordingPresenter : HouseAds::Presenter {
    std::vector<std::string> shown;
    // Kept after it was called, so a test can report an end twice or too late; the next show
    // replaces it.
    std::function<void(Result)> finish;
    bool testMode = false;
    int dismissed = 0;
    HouseAds::BannerCallbacks banner;
    HouseAds::BannerPosition bannerPosition{};
    int bannersRemoved = 0;

    void PresentFullScreen(const std::string& p, bool test, std::function<void(Result)> finished) override {
        shown.push_back(p);
        testMode = test;
        finish = std::move(finished);
    }
    void DismissFullScreen() override { ++dismissed; }
    void PresentBanner(const std::string& p, bool, HouseAds::BannerPosition position,
                       const HouseAds::BannerCallbacks& callbacks) override {
        shown.push_back("banner " + p);
        bannerPosition = position;
        banner = callbacks;
    }
    void RemoveBanner() override { ++bannersRemoved; }
};

class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdsTest() {
        ads.AddListener(&listener);
        // The exact event lists in the tests would show each event twice if this second call
        // counted.
        ads.AddListener(&listener);  // kept once
        ads.SetPresenter(&presenter);
    }
    // Brings the placements to Ready and then forgets the loading events, so a test sees only what
    // its own calls cause.
    void InitializeAndLoad() {
        ads.Initialize("9929734", true);
        clock.Advance(HouseAds::LOAD_SECONDS);
        listener.events.clear();
    }

    ManualDelay clock;
    // Looked up whenever ads asks for a creative, so a test fills it before the placements load.
    std::set<std::string> missingCreatives;
    // Declared after the clock and the set because both functions refer to them: members are built
    // in this order and destroyed in reverse.
    HouseAds ads{clock.Function(), [this](const std::string& p) { return !missingCreatives.contains(p); }};
    RecordingListener listener;
    RecordingPresenter presenter;
};

TEST_F(HouseAdsTest, PlacementsWaitAndThenAreReadyOrHaveNoFill) {
    missingCreatives = {"defaultBanner"};
    EXPECT_EQ(ads.GetPlacementState("video"), State::NotAvailable);
    ads.Initialize("9929734", false);
    // Initialised at once, though the placements are still loading.
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(ads.GetPlacementState("video"), State::Waiting);
    EXPECT_FALSE(ads.IsReady("video"));
    clock.Advance(HouseAds::LOAD_SECONDS);
    EXPECT_EQ(ads.GetPlacementState("video"), State::Ready);
    EXPECT_EQ(ads.GetPlacementState("scoreboardInterstitial"), State::Ready);
    EXPECT_EQ(ads.GetPlacementState("defaultBanner"), State::NoFill);
    EXPECT_EQ(ads.GetPlacementState("elsewhere"), State::NotAvailable);
    // A missing creative is reported as an error in place of a ready event, and the unknown
    // "elsewhere" leaves no event at all.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"error no fill for placement [defaultBanner]",
                                                         "ready scoreboardInterstitial", "ready video"}));
}

TEST_F(HouseAdsTest, AGameIdThatIsNotANumberStartsNothing) {
    // An empty id, and one with a letter among its digits.
    for (const char* id : {"", "99x2973"}) {
        ads.Initialize(id, false);
        EXPECT_FALSE(ads.IsInitialized()) << id;
    }
    clock.Advance(1.0);
    EXPECT_EQ(ads.GetPlacementState("video"), State::NotAvailable);
    // One error for each refused call and nothing after them.
    ASSERT_EQ(listener.events.size(), 2u);
    EXPECT_TRUE(listener.events[0].starts_with("error initialization failed"));
}

TEST_F(HouseAdsTest, AShowStartsAndFinishesWithThePresentersResultAndThePlacementReloads) {
    InitializeAndLoad();
    // Three rounds on one placement work only because each show sends it back to Waiting and a
    // further load makes it Ready again.
    for (const Result result : {Result::Finished, Result::Skipped, Result::Failed}) {
        listener.events.clear();
        ads.Show("scoreboardInterstitial");
        EXPECT_TRUE(presenter.testMode);
        EXPECT_EQ(ads.GetPlacementState("scoreboardInterstitial"), State::Waiting);
        presenter.finish(result);
        presenter.finish(Result::Finished);  // a second report changes nothing
        EXPECT_EQ(listener.events, (std::vector<std::string>{"start scoreboardInterstitial",
                                                             std::string("finish scoreboardInterstitial ") +
                                                                 HouseAds::Name(result)}));
        clock.Advance(HouseAds::LOAD_SECONDS);
        EXPECT_TRUE(ads.IsReady("scoreboardInterstitial"));
    }
}

TEST_F(HouseAdsTest, APlacementThatIsNotReadyFailsAtOnce) {
    ads.Initialize("9929734", false);  // still Waiting
    ads.Show("video");
    // The presenter is never asked, yet the listener still gets a finish event, so code that waits
    // for the end of a show is not left waiting.
    EXPECT_TRUE(presenter.shown.empty());
    ASSERT_EQ(listener.events.size(), 2u);
    EXPECT_EQ(listener.events[0], "error cannot show [video]: placement not ready");
    EXPECT_EQ(listener.events[1], "finish video Failed");
}

TEST_F(HouseAdsTest, AShowWhoseEndIsNeverReportedEndsItselfAsFailedAfterAMinute) {
    InitializeAndLoad();
    ads.Show("video");
    // One second short of the limit the show still runs; the next Advance reaches the limit
    // exactly.
    clock.Advance(HouseAds::SHOW_LIMIT_SECONDS - 1.0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start video"}));
    clock.Advance(1.0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start video", "finish video Failed"}));
    // The presenter never reported an end, so it has to be told to take the ad down.
    EXPECT_EQ(presenter.dismissed, 1);
    presenter.finish(Result::Finished);  // too late
    EXPECT_EQ(listener.events.size(), 2u);

    // The limit of an old show does not end a later one.
    clock.Advance(HouseAds::LOAD_SECONDS);
    ads.Show("video");
    clock.Advance(30.0);
    presenter.finish(Result::Skipped);
    clock.Advance(HouseAds::LOAD_SECONDS);
    ads.Show("video");
    // By now the show before this one began SHOW_LIMIT_SECONDS + LOAD_SECONDS - 1 seconds ago,
    // while the new one is still 31 s short of its own limit.
    clock.Advance(HouseAds::SHOW_LIMIT_SECONDS - 31.0);
    EXPECT_EQ(listener.events.back(), "start video");
}

TEST_F(HouseAdsTest, TheBannerShowsWhereItIsPutAndHidesThroughThePresenter) {
    InitializeAndLoad();
    // Set before the banner is shown, since the presenter gets the position together with the
    // call.
    ads.SetBannerPosition(HouseAds::BannerPosition::TopRight);
    int clicks = 0;
    // Only the third callback, the one for clicks, is given; the other two stay empty.
    ads.ShowBanner("defaultBanner", {{}, {}, [&] { ++clicks; }});
    EXPECT_TRUE(ads.BannerShown());
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"banner defaultBanner"}));
    EXPECT_EQ(presenter.bannerPosition, HouseAds::BannerPosition::TopRight);
    presenter.banner.clicked();
    EXPECT_EQ(clicks, 1);

    // With true the placement also goes back to Waiting.
    ads.HideBanner(true);
    EXPECT_FALSE(ads.BannerShown());
    EXPECT_EQ(presenter.bannersRemoved, 1);
    EXPECT_EQ(ads.GetPlacementState("defaultBanner"), State::Waiting);
    ads.HideBanner(false);  // nothing shown: nothing to remove
    EXPECT_EQ(presenter.bannersRemoved, 1);
}

}  // namespace
