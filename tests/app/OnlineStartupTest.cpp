// The app over the real service clients, in one process: the start-up's
// bound when the configuration server fails, and the app manager's backend
// messages against a local backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/OnlineClients.h"
#include "backend/OnlineStartupSteps.h"
#include "common/core/RandomSource.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/standins/AnalyticsSpool.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/GameServices.h"
#include "presentation/ScoreScreenHandler.h"
#include "presentation/UserPanelController.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "services/DailyReminders.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/ScreenLayoutDataController.h"
#include "shell/AppShell.h"
#include "shell/GameManager.h"
#include "shell/HouseAdPresenter.h"
#include "shell/LoginScreenController.h"
#include "shell/PlayingBackMenuController.h"
#include "table/PlayingController.h"
#include "tests/support/LocalServer.h"

namespace {

// The server hands out this page for /probe whatever reply a test has set, and such requests stay
// out of the noted ones.
constexpr const char* PROBE_PAGE =
    "<html itemscope itemtype=\"http://schema.org/WebPage\" lang=\"en\"></html>";

using Game::OnlineClients;
using Game::ServiceAddresses;

// One app with the real clients at `addresses`, as the program installs them.
struct OnlineApp {
    // By the time the body runs, the app and the shell exist. The body stores the setting, builds
    // the clients, gives the start-up steps a reference to them and only then hands the clients
    // over.
    explicit OnlineApp(const ServiceAddresses& addresses, bool notificationsOn = false) {
        // Written for false as well as true, so that the start-up does not depend on a value
        // stored earlier.
        Game::LocalDataPreferenceManager::SetBool(Game::LocalDataPreferenceManager::KeyNotification,
                                                  notificationsOn);
        OnlineClients::Settings settings;
        auto online = std::make_unique<OnlineClients>(app.App(), addresses, shell.Services().Timers(),
                                                      std::move(settings));
        Game::GameManager& manager = shell.Manager();
        // Both lambdas hold the manager by reference, which is valid because the shell owns the
        // manager and its services own the clients. They take the placement alone, as the
        // manager's methods also accept a callback that is not wanted here.
        online->SetAdReports({[&manager](const std::string& p) { manager.SendAdShown(p); },
                              [&manager](const std::string& p) { manager.SendAdClicked(p); }});
        // The steps must be made while `online` still owns the clients: after the move below it is
        // null. The move passes on the pointer and leaves the object where it is, so the reference
        // given here stays good.
        shell.Services().SetStartupSteps(std::make_unique<Game::OnlineStartupSteps>(
            *online, shell.Services().Timers(), shell.Services().Reminders().Reminders(),
            [&manager] { manager.SendUserDetailsToServer(); }));
        shell.Services().SetOnlineClients(std::move(online));
    }
    // Looks at the top screen only: a login screen covered by another one counts as not open, and
    // so does an empty stack if Top() is null.
    bool LoginOpen() {
        return dynamic_cast<Game::Screen::LoginScreenController*>(shell.Services().Screens().Top()) !=
               nullptr;
    }
    OnlineClients& Online() { return *shell.Services().Online(); }

    // The order of these two matters: the shell is built from the app, so the app comes first, and
    // it is destroyed last.
    platform::HeadlessApp app;
    Game::AppShell shell{app.App()};
};

TEST(OnlineStartupTest, TheLoginScreenOpensInTimeWhenTheConfigurationServerFails) {
    TestSupport::SilentServer silent;
    const struct {
        const char* name;
        std::string address;
        // The silent server costs the full wait for an answer, hence 3.5; a refused connection
        // fails at once, so 0.5 is enough.
        double bound;  // seconds, of game time and of real time alike
    } cases[] = {
        {"never answers", silent.Url("/config"), 3.5},
        {"refuses", TestSupport::RefusedUrl("/config"), 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case, with only the configuration address set. Notifications are on,
        // as the two reminders checked at the end depend on the setting.
        OnlineApp online({c.address, "", ""}, true);
        // Taken after the app is built, so that its construction does not count against the bound.
        const auto start = std::chrono::steady_clock::now();
        online.app.App().Scenes().LoadSceneAsync("SplashScene");
        EXPECT_TRUE(online.app.AdvanceUntil([&] { return online.LoginOpen(); }, c.bound));
        // The check above counts game time, which moves only as frames are run. A call that
        // blocked the thread for 4 s within one frame would pass it and fail here.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), c.bound);
        // The reminders were scheduled first of all, whatever the network does.
        EXPECT_EQ(online.shell.Services().Reminders().Scheduler().Scheduled().size(), 2u);
    }
}

// A backend at the configured addresses that answers with `reply`, and notes
// each request's path and body (or query).
class MessageTest : public ::testing::Test {
protected:
    // The routes are set before the server starts, and the app is made after it, since the probe
    // address comes from the server. The handler uses the fixture's members, so it captures
    // `this`.
    MessageTest() {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            if (request.path == "/probe") {
                response.set_content(PROBE_PAGE, "text/html");
                return;
            }
            // Handlers run on the HTTP library's own threads, so the reply and the noted requests
            // are shared with the test's thread and need the lock.
            std::lock_guard lock(mMutex);
            // A GET has no body, so its target is noted instead, which repeats the path: "/can
            // /can?uid=...". A POST reads "/name uid=...".
            mSeen.push_back(request.path + " " + (request.body.empty() ? request.target : request.body));
            response.set_content(mReply, "application/json");
        };
        // The pattern takes any path, so a message sent to a wrong address is still noted and
        // shows up in the comparison.
        mServer.Routes().Post(R"(/.*)", handler);
        mServer.Routes().Get(R"(/.*)", handler);
        mServer.Start();
        online = std::make_unique<OnlineApp>(ServiceAddresses{"", "", mServer.Url("/probe")});
        FillAddresses();
    }
    // The backend's addresses, all at this server (the start-up fills them anew).
    void FillAddresses() {
        // The names are joined to the base address, which ends in a slash: "can" gives the path
        // /can. Each message has a different name, so the noted path tells which one was sent.
        auto& addresses = online->Online().Addresses();
        addresses.MakeURLFromRemoteConfig(nlohmann::json{
            {"base_url", mServer.Url("/")},
            {"send_user_data", "user"},
            {"update_user_data", "name"},
            {"ads_shown", "shown"},
            {"ads_clicked", "clicked"},
            {"can_show_ads", "can"},
            {"game_played_event", "played"}}.dump());
    }
    // Holds for every later request until it is called again, whatever its path, the probe
    // excepted.
    void Reply(std::string reply) {
        std::lock_guard lock(mMutex);
        mReply = std::move(reply);
    }
    // Returns a copy made under the lock, so a test can sort or index it while the server goes on
    // noting requests.
    std::vector<std::string> Seen() {
        std::lock_guard lock(mMutex);
        return mSeen;
    }
    Game::GameManager& Manager() { return online->shell.Manager(); }
    bool RunUntil(const std::function<bool()>& done) { return online->app.AdvanceUntil(done, 20.0); }

    TestSupport::LocalServer mServer;
    std::mutex mMutex;
    std::string mReply = R"({"success":true})";
    std::vector<std::string> mSeen;
    std::unique_ptr<OnlineApp> online;
};

// `success` must be the JSON value true; the text "true" is refused. `canShow` may be the boolean
// or a text that reads true once spaces and case are set aside, but the number 1 is not enough. A
// missing field or a reply that is not JSON means no.
TEST_F(MessageTest, ThePermissionAnswerIsTrueOnlyForASuccessfulReplyWhoseCanShowReadsTrue) {
    const struct {
        const char* reply;
        bool expected;
    } cases[] = {
        {R"({"success":true,"canShow":true})", true},
        {R"({"success":true,"canShow":" TRUE "})", true},
        {R"({"success":true,"canShow":false})", false},
        {R"({"success":true,"canShow":1})", false},
        {R"({"success":true})", false},
        {R"({"success":false,"canShow":true})", false},
        {R"({"success":"true","canShow":true})", false},
        {"<html>ok</html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        Reply(c.reply);
        int answers = 0;
        // Starts as the opposite of what is expected, so only a callback that sets it can make the
        // check pass.
        bool answer = !c.expected;
        Manager().CanShowAd("defaultBanner", [&](bool canShow) {
            ++answers;
            answer = canShow;
        });
        ASSERT_TRUE(RunUntil([&] { return answers > 0; }));
        // A few more frames give a second, unwanted callback the chance to arrive before the count
        // is checked.
        online->app.RunFrames(3);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer, c.expected);
    }
    // Each case asks the same question, so looking at the first request is enough.
    const auto seen = Seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen[0].find("/can /can?uid="), std::string::npos) << seen[0];
    EXPECT_NE(seen[0].find("&pkg=com.lorvane.pellmara&placement_name=defaultBanner"), std::string::npos)
        << seen[0];
}

TEST_F(MessageTest, EachMessageSendsItsFieldsInOrderAndAFailureIsACrashLine) {
    // The name needs form encoding: ë is the two UTF-8 bytes C3 AB and becomes %C3%AB, the spaces
    // become + and & becomes %26. A bare & would end the value and begin another field.
    Manager().UpdateUserNameOnServer("Zoë & Co");
    Manager().SendGamePlayedEvent(true, 5);
    Manager().SendGamePlayedEvent(false, -1);
    bool shown = false;
    Manager().SendAdShown("video", [&](bool ok) { shown = ok; });
    // Both conditions are needed: the server notes a request before its reply has travelled back,
    // so four noted requests do not prove that the callback has run.
    ASSERT_TRUE(RunUntil([&] { return Seen().size() == 4 && shown; }));
    auto seen = Seen();
    // The requests may arrive in any order, so they are sorted; the order of the fields within
    // each one is still compared exactly.
    std::sort(seen.begin(), seen.end());
    const std::string uid = online->app.App().Device().uniqueDeviceId;
    const std::string common = "uid=" + uid + "&pkg=com.lorvane.pellmara&";
    EXPECT_EQ(seen, (std::vector<std::string>{"/name " + common + "key=name&value=Zo%C3%AB+%26+Co",
                                              "/played " + common + "won=False&round=-1",
                                              "/played " + common + "won=True&round=5",
                                              "/shown " + common + "placement_name=video"}));

    // A server error: the crash spool gets the message's line, the caller false.
    Reply("<html>Internal error</html>");
    int answers = 0;
    // Starts true, so that the false below can only have come from the callback.
    bool clicked = true;
    Manager().SendAdClicked("defaultBanner", [&](bool ok) {
        ++answers;
        clicked = ok;
    });
    ASSERT_TRUE(RunUntil([&] { return answers > 0; }));
    EXPECT_FALSE(clicked);
    std::ifstream crash(online->app.DataFolder() + "/" + platform::AnalyticsSpool::CRASH_FILE);
    std::string line;
    std::getline(crash, line);
    // In the raw string, \n is a backslash and an n, the JSON escape as it stands in the file, not
    // a line break. Only the first line of the spool is read, so this failure must be the first
    // one recorded.
    EXPECT_NE(line.find(R"("text":"Error on SendAdClicked\n)"), std::string::npos) << line;
}

TEST_F(MessageTest, TheMenuShowsTheBannerWhenTheBackendAllowsItAndAClickOpensTheStoreAndIsReported) {
    Reply(R"({"success":true,"canShow":true})");
    platform::Application& app = online->app.App();
    app.Scenes().LoadSceneAsync("SplashScene");
    ASSERT_TRUE(RunUntil([&] { return online->LoginOpen(); }));
    // Has to wait for the login screen: addresses filled in earlier would be replaced during the
    // start-up.
    FillAddresses();
    OnlineClients& services = online->Online();
    Game::HouseAdPresenter presenter(online->shell.Services(), false);
    services.HouseAds().SetPresenter(&presenter);
    // The app has no configuration address, so the values come in as defaults, and they are set
    // before the ads are initialized.
    services.RemoteConfigClient().SetDefaults({{"show_ads", true}, {"gameid_android", "9929734"}});
    services.Ads().Initialize();
    online->app.Advance(1.0);  // the placements load

    platform::Element* element = app.Layouts().Instantiate("PlayingBackMenuDialog", app.SceneRoot());
    auto& menu = Game::Dialog::BaseDialog::Create<Game::Dialog::PlayingBackMenuController>(
        *element, online->shell.Services());
    menu.Open({});
    ASSERT_TRUE(RunUntil([&] { return presenter.BannerElement() != nullptr; }));
    // An exact count: a further message sent before these two would make the next index checks
    // look at the wrong request.
    ASSERT_TRUE(RunUntil([&] { return Seen().size() == 2; }));  // the question, then the shown report
    EXPECT_NE(Seen()[1].find("/shown "), std::string::npos) << Seen()[1];
    EXPECT_NE(Seen()[1].find("placement_name=defaultBanner"), std::string::npos) << Seen()[1];

    ASSERT_TRUE(online->app.Tap("HouseAdBanner/ButtonBanner"));
    ASSERT_TRUE(RunUntil([&] { return Seen().size() == 3; }));
    EXPECT_NE(Seen()[2].find("/clicked "), std::string::npos) << Seen()[2];
    // The click also takes the banner down.
    EXPECT_EQ(presenter.BannerElement(), nullptr);
    const auto& opened = online->app.Driver().OpenedUrls();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("com.lorvane.pellmara"), std::string::npos) << opened[0];
    // The clients belong to the fixture and outlive this function, while the presenter is a local,
    // so the pointer is withdrawn before the presenter is destroyed.
    services.HouseAds().SetPresenter(nullptr);
}

// The advertisement after the round-end board covers the table like a dialog:
// the table stands still until it is closed, then the next round is dealt and
// played on to the player's move. The deal is seeded: with this one the
// player's first turn of the second round comes fourth and has nothing to lay,
// so it is passed by itself in the moment it opens.
TEST_F(MessageTest, TheTableStandsStillWhileTheAdvertisementAfterItsBoardIsShown) {
    // The fixture has already built an app, so seeding here sets a fixed starting point whatever
    // was drawn until now.
    Game::RandomSource::Seed(15);
    Reply(R"({"success":true,"canShow":true})");
    platform::Application& app = online->app.App();
    app.Scenes().LoadSceneAsync("SplashScene");
    ASSERT_TRUE(RunUntil([&] { return online->LoginOpen(); }));
    FillAddresses();
    OnlineClients& services = online->Online();
    Game::HouseAdPresenter presenter(online->shell.Services(), false);
    services.HouseAds().SetPresenter(&presenter);
    services.RemoteConfigClient().SetDefaults({{"show_ads", true}, {"gameid_android", "9929734"}});
    services.Ads().Initialize();
    online->app.Advance(1.0);  // the placements load

    // The table as the program sets it up, playing the round and choosing a new one by itself.
    Game::GameServices& game = online->shell.Services();
    game.Screen().Start(game.Timers());
    // Both controllers and the autoplay flag have to be in place before the playing scene is
    // loaded below.
    game.Controllers().Register("ScoreScreenHandler", [](platform::Element& element, Game::GameServices& s) {
        Game::Dialog::BaseDialog::Create<Playing::ScoreScreenHandler>(element, s.App());
    });
    game.Controllers().Register("PlayingController", [](platform::Element& element, Game::GameServices& s) {
        element.AddComponent<Playing::PlayingController>(s);
    });
    game.Table().autoplay = true;
    Manager().LoadScene("PlayingScene");
    // Looks the table up anew on each call instead of keeping a pointer that a scene change could
    // leave dangling. Null without an active scene or a table in it.
    const auto table = [&app] {
        platform::Element* root = app.Scenes().ActiveScene();
        return root ? root->GetComponent<Playing::PlayingController>() : nullptr;
    };
    // The bound is long because a whole round and its board come before the advertisement.
    ASSERT_TRUE(online->app.AdvanceUntil([&] { return presenter.FullScreen() != nullptr; }, 600.0));
    ASSERT_NE(table(), nullptr);
    EXPECT_TRUE(table()->Clock().IsPaused());
    EXPECT_EQ(Playing::RoundDataModel::Instance().GetCurrentRound(), 1);
    // App time goes on while the table's clock is paused; that is how the close button comes up.
    // The extra 0.2 s puts the tap safely past that moment.
    online->app.Advance(Game::HouseAdPresenter::CLOSE_AFTER_SECONDS + 0.2);
    EXPECT_TRUE(table()->Clock().IsPaused());
    ASSERT_TRUE(online->app.Tap("HouseAdInterstitial/Art/ButtonClose"));
    online->app.RunFrames(2);
    EXPECT_EQ(presenter.FullScreen(), nullptr);
    EXPECT_FALSE(table()->Clock().IsPaused());
    EXPECT_EQ(Playing::RoundDataModel::Instance().GetCurrentRound(), 2);
    // The player's move: a card gone from the hand, or the pass that stays
    // marked on the seat (an automatic one never leaves the turn open for a frame).
    const auto bottomHasActed = [&] {
        const Playing::TableModel& model = table()->Model();
        const Playing::UserPanelController* bottom = table()->mUserList(Playing::SeatIndex::BottomSeatIndex);
        // A full hand is 52 / 4 = 13 cards, so fewer means that one was laid. IsPlaying() is
        // needed as well: a hand not yet dealt has 0 cards and would otherwise count as a move.
        return model.IsPlaying() && (model.HandOf(Playing::SeatIndex::BottomSeatIndex).size() < 13 ||
                                     (bottom != nullptr && bottom->HasPassedMark()));
    };
    ASSERT_TRUE(online->app.AdvanceUntil(bottomHasActed, 30.0));
    services.HouseAds().SetPresenter(nullptr);
}

// The full-screen advertisement as a person sees it: over everything, its
// close button only after 3 s, and a close before its end is a skip.
TEST(HouseAdPresenterTest, TheCloseButtonComesAfterThreeSecondsAndTheCloseMomentGivesTheResult) {
    // No service address is needed: the presenter is called directly, and the login screen is
    // there only to lie underneath.
    OnlineApp online(ServiceAddresses{"", "", ""});
    online.app.App().Scenes().LoadSceneAsync("SplashScene");
    ASSERT_TRUE(online.app.AdvanceUntil([&] { return online.LoginOpen(); }, 2.0));
    Game::HouseAdPresenter presenter(online.shell.Services(), false);
    const struct {
        bool testMode;
        // At least 2.8, as that much time has passed before the rest of it is run.
        double watch;  // seconds before the close button is pressed
        platform::HouseAds::ShowResult expected;
    } cases[] = {
        {true, 3.2, platform::HouseAds::ShowResult::Skipped},
        {false, Game::HouseAdPresenter::SHOW_SECONDS + 0.2, platform::HouseAds::ShowResult::Finished},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.watch);
        std::vector<platform::HouseAds::ShowResult> results;
        presenter.PresentFullScreen(
            "video", c.testMode, [&](platform::HouseAds::ShowResult result) { results.push_back(result); });
        // Checked without running a frame: the advertisement has to be up when the call returns.
        ASSERT_NE(presenter.FullScreen(), nullptr);
        EXPECT_EQ(online.app.Find("HouseAdInterstitial/Art/TestMark")->IsActiveSelf(), c.testMode);
        online.app.Advance(2.8);
        // The button exists from the start and is merely inactive, so Find can already return it.
        EXPECT_FALSE(online.app.Find("HouseAdInterstitial/Art/ButtonClose")->IsActiveInHierarchy());
        // Taps land on the advertisement, not on the screen below it.
        EXPECT_FALSE(online.app.Tap("SplashScene/LoginScreen/LoginButton"));
        // The first case adds 3.2 - 2.8 = 0.4 s: past the 3 s at which the button appears but
        // before the end, so a skip. The second runs 0.2 s beyond the full length and counts as
        // finished.
        online.app.Advance(c.watch - 2.8);
        ASSERT_TRUE(online.app.Tap("HouseAdInterstitial/Art/ButtonClose"));
        online.app.RunFrames(2);
        // Comparing the whole list also proves that the result was reported exactly once.
        EXPECT_EQ(results, std::vector<platform::HouseAds::ShowResult>{c.expected});
        EXPECT_EQ(presenter.FullScreen(), nullptr);
    }
}

}  // namespace
