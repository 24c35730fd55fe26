// The advertisement after a round's end, with the real advertising clients
// at a real table: whatever the advertisement does, and however often the
// SDK reports its end, the player's choice deals exactly one new round.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "backend/OnlineClients.h"
#include "rules/RoundDataModel.h"
#include "tests/support/LocalServer.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

using platform::HouseAds;

// The local server's answer at /probe, so the third service address given to the clients leads to
// this machine and the test needs no network for it.
constexpr const char* PROBE_PAGE =
    "<html itemscope itemtype=\"http://schema.org/WebPage\" lang=\"en\"></html>";

// Draws nothing; each show ends the way the test says, at once.
class ScriptedPresenter final : public HouseAds::Presenter {
public:
    // Gets the callback that ends the show and may call it at once, later or not at all. While it
    // is empty, a show is counted but never ends.
    std::function<void(std::function<void(HouseAds::ShowResult)>)> onShow;
    int shows = 0;

    // The count goes up before the script runs, because the script may end the show inside this
    // call and so re-enter the advertising clients before it returns.
    void PresentFullScreen(const std::string&, bool,
                           std::function<void(HouseAds::ShowResult)> finished) override {
        ++shows;
        if (onShow) {
            onShow(std::move(finished));
        }
    }
    void DismissFullScreen() override {}
    void PresentBanner(const std::string&, bool, HouseAds::BannerPosition,
                       const HouseAds::BannerCallbacks&) override {}
    void RemoveBanner() override {}
};

using ShowEnd = std::function<void(HouseAds::ShowResult)>;

// Declared ahead because the two types need each other: a Misbehaviour takes the fixture by
// reference, and the fixture is parameterised by Misbehaviour.
class RoundEndAdvertisementTest;

// How one advertisement misbehaves once it is shown.
struct Misbehaviour {
    const char* name;
    // Runs inside PresentFullScreen. It gets the fixture to take the creative away or to reach
    // Ads(), and the callback that ends the show.
    std::function<void(RoundEndAdvertisementTest&, ShowEnd)> show;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Misbehaviour& misbehaviour, std::ostream* out) {
    *out << misbehaviour.name;
}

class RoundEndAdvertisementTest : public TableFixture, public ::testing::WithParamInterface<Misbehaviour> {
protected:
    RoundEndAdvertisementTest() {
        mProbe.Routes().Get("/probe", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(PROBE_PAGE, "text/html");
        });
        mProbe.Start();
        Game::OnlineClients::Settings settings;
        // Reads the flag at each question, so a script that clears it during a show changes the
        // answer from then on.
        settings.creatives = [this](const std::string&) { return creativeThere; };
        auto online = std::make_unique<Game::OnlineClients>(
            mHeadless->App(), Game::ServiceAddresses{"", "", mProbe.Url("/probe")}, mServices->Timers(),
            std::move(settings));
        // The parameter is looked up when a show starts, so one constructor serves every case of
        // the suite.
        presenter.onShow = [this](ShowEnd finished) { GetParam().show(*this, std::move(finished)); };
        online->HouseAds().SetPresenter(&presenter);
        online->RemoteConfigClient().SetDefaults({{"show_ads", true}, {"gameid_android", "9929734"}});
        online->Ads().Initialize();
        // The services own the clients from here and the local pointer is empty, so later code
        // reaches them through mServices->Online().
        mServices->SetOnlineClients(std::move(online));
        mManager->adAnswer = true;  // the backend allows the advertisement
    }
    // The presenter is a member of this class and dies before the base destructor takes the
    // services down, so the clients must let go of its address first.
    ~RoundEndAdvertisementTest() override { mServices->Online()->HouseAds().SetPresenter(nullptr); }

public:
    Game::AdsManager& Ads() { return mServices->Online()->Ads(); }
    bool creativeThere = true;

protected:
    // Counts PLAYING events whose single parameter is a string named "event". The size is tested
    // before the first parameter is read, and an event with further parameters does not count.
    int Logged(const std::string& event) const {
        int count = 0;
        for (const auto& logged : PlayingEvents()) {
            count += logged.parameters.size() == 1 && logged.parameters[0].name == "event" &&
                     std::get<std::string>(logged.parameters[0].value) == event;
        }
        return count;
    }

    ScriptedPresenter presenter;

private:
    TestSupport::LocalServer mProbe;
};

TEST_P(RoundEndAdvertisementTest, TheChoiceAfterARoundEndDealsOneNewRound) {
    TableSetup setup;
    setup.autoplay = true;  // the player chooses the next round on the board
    setup.speed = "f";
    StartTable(setup);
    // The first round must be played out before the wait for round 2, so a failure tells which
    // half of the way got stuck.
    ASSERT_TRUE(UntilRoundOver());
    ASSERT_TRUE(
        mHeadless->AdvanceUntil([] { return RoundDataModel::Instance().GetCurrentRound() == 2; }, 20.0));
    mHeadless->Advance(10.0);  // time for any late report and a second deal
    EXPECT_EQ(presenter.shows, 1);
    EXPECT_EQ(Logged("NEW_ROUND_CLICKED"), 1);
    EXPECT_EQ(Logged("START_NEW_ROUND"), 1);
    EXPECT_EQ(Logged("Deal Cards"), 2);  // the first round's and the second's
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 2);
    ExpectAllCardsAccounted();
}

using R = HouseAds::ShowResult;

// The last argument names each test after its case. GoogleTest takes only letters, digits and
// underscores there, so the names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Advertisements, RoundEndAdvertisementTest,
                         ::testing::Values(
                             // The seen fault: the show fails at once and its reload finds no creative.
                             Misbehaviour{"CreativeLostAfterTheStart",
                                          [](RoundEndAdvertisementTest& test, ShowEnd finished) {
                                              // Cleared before the end is reported, since the
                                              // reload may follow within that call and would
                                              // otherwise still find a creative.
                                              test.creativeThere = false;
                                              finished(R::Failed);
                                          }},
                             Misbehaviour{"WatchedThenTheReloadFindsNoCreative",
                                          [](RoundEndAdvertisementTest& test, ShowEnd finished) {
                                              test.creativeThere = false;
                                              finished(R::Finished);
                                          }},
                             Misbehaviour{"TheSdkReportsTheEndTwiceThenAnError",
                                          [](RoundEndAdvertisementTest& test, ShowEnd finished) {
                                              finished(R::Skipped);
                                              // The second end goes straight to the ads manager,
                                              // past the presenter's callback, and with another
                                              // result than the first: Skipped, then Finished.
                                              test.Ads().OnAdsDidFinish("scoreboardInterstitial",
                                                                        R::Finished);
                                              test.Ads().OnAdsDidError("late");
                                          }}),
                         [](const ::testing::TestParamInfo<Misbehaviour>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace Playing::Testing
