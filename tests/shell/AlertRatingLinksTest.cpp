// The alert dialog's button rules, the rate prompt's answers and what opens an address.
#include "platform/headless/LogRecorder.h"
#include "platform/widgets/Text.h"
#include "presentation/SimpleAlertDialogController.h"
#include "presentation/screens/DialogController.h"
#include "services/OpenHyperlinks.h"
#include "shell/HomeScreenController.h"
#include "shell/RatingController.h"
#include "tests/shell/AppFixture.h"

namespace {

using Game::Dialog::SimpleAlertDialogController;
using ShellTesting::AppFixture;
using ShellTesting::Prefs;

// Drives the alert dialog, the rate prompt and the address filter on the headless engine: a test
// taps or calls, then reads the screen stack, preferences, recorded events and opened addresses.
// The alert and rate tests load the home scene first, since the dialog's parts are looked up by a
// path under it, while the link test builds an app without a shell. What the driver has opened
// adds up over a test, so loops compare running totals or clear the events first.
class AlertTest : public AppFixture {
protected:
    // Zero games and an entered name keep both the rate prompt and the name dialog away, so each
    // alert opens on an empty stack.
    AlertTest() { LoadHome(); }
    // The names come back in the order of this list, and the comparison is order-sensitive, so
    // expected lists must follow the same order.
    std::vector<std::string> ShownParts() {
        std::vector<std::string> shown;
        for (const char* part :
             {"TextTitle", "TextDescription", "ButtonClose", "ButtonLeft", "ButtonNeutral", "ButtonRight"}) {
            if (Shown(InHomeDialog("SimpleAlertDialog", part))) {
                shown.emplace_back(part);
            }
        }
        return shown;
    }
};

TEST_F(AlertTest, OnlyThePartsGivenShowAndBackNeverClosesIt) {
    std::vector<std::string> heard;
    const struct {
        std::string title, description, left, centre, right;
        bool withClose;
        std::vector<std::string> shown;
    } cases[] = {
        {"", "", "A", "B", "C", false, {"ButtonLeft", "ButtonNeutral", "ButtonRight"}},
        {"Title",
         "Words",
         "",
         "B",
         "",
         true,
         {"TextTitle", "TextDescription", "ButtonClose", "ButtonNeutral"}},
        {"Title", "", "A", "", "C", false, {"TextTitle", "ButtonLeft", "ButtonRight"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + c.left + c.centre + c.right);
        auto note = [&heard](const char* what) { return [&heard, what] { heard.emplace_back(what); }; };
        // The close button has no text of its own, so an empty function in its place is what hides
        // it. The other three always get an action here, which leaves their text as the only thing
        // that can hide them.
        Services().Dialogs().OpenAlertPopup(c.title, c.description, c.left, c.centre, c.right,
                                            c.withClose ? note("close") : std::function<void()>(),
                                            note("left"), note("centre"), note("right"));
        ASSERT_NE(TopAs<SimpleAlertDialogController>(), nullptr);
        EXPECT_EQ(ShownParts(), c.shown);
        app.PressBack();
        app.RunFrames(2);
        EXPECT_NE(TopAs<SimpleAlertDialogController>(), nullptr);
        // Closing through the stack empties it for the next case without pressing a button, so
        // nothing may be added to heard.
        Screens().CloseScreen();
    }
    // A button without a text stays hidden even with an action; none was heard.
    EXPECT_TRUE(heard.empty());
}

TEST_F(AlertTest, AButtonClosesTheAlertBeforeItsActionRuns) {
    // No stack here reaches 99, so an action that never ran fails the comparison with 0 instead of
    // passing it.
    std::size_t stackDuringAction = 99;
    Services().Dialogs().OpenAlertPopup("T", "D", "", "", "Go", {}, {}, {},
                                        [&] { stackDuringAction = Screens().StackSize(); });
    const int clicks = Clicks();
    ASSERT_TRUE(app.Tap(InHomeDialog("SimpleAlertDialog", "ButtonRight")));
    EXPECT_EQ(stackDuringAction, 0u);
    EXPECT_FALSE(Shown("SimpleAlertDialog"));
    EXPECT_EQ(Clicks() - clicks, 2);  // the alert's own click and the stack's close
}

class RateTest : public AppFixture {};

TEST_F(RateTest, OnlyRateItNowStopsTheAutomaticPromptAndOpensTheStorePage) {
    const struct {
        const char* button;
        const char* rated;
        bool isRated;
    } cases[] = {{"ButtonLeft", "Remind me later", false},
                 {"ButtonNeutral", "No, Thanks", false},
                 {"ButtonRight", "Rate it Now", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The last case sets this flag, and a rated player gets no automatic prompt, so it is put
        // back before the scene loads.
        Prefs::SetBool(Prefs::KeyIsRated, false);
        Game::AnalyticsManager::ClearRecorded();
        LoadHome(10);
        ASSERT_NE(TopAs<SimpleAlertDialogController>(), nullptr);
        EXPECT_EQ(app.Find(InHomeDialog("SimpleAlertDialog", "TextTitle"))
                      ->GetComponent<platform::Text>()
                      ->GetText(),
                  "Rate Pellmara");
        ASSERT_TRUE(app.Tap(InHomeDialog("SimpleAlertDialog", c.button)));
        // The fallback is the opposite of the expected value, so a missing key fails as well: with
        // false expected, it would read true.
        EXPECT_EQ(Prefs::GetBool(Prefs::KeyIsRated, !c.isRated), c.isRated);
        const auto answers = EventsNamed("RATE_DIALOG");
        ASSERT_EQ(answers.size(), 1u);
        // Names, order and value types all have to match. The games count is sent for the
        // automatic prompt but not when the button opened it, as the next test shows.
        EXPECT_EQ(answers[0].parameters,
                  (std::vector<Game::AnalyticsParameter>{{"Open From Button Clicked", std::string("False")},
                                                         {"Games Played", std::int64_t{10}},
                                                         {"Rated", std::string(c.rated)}}));
        EXPECT_EQ(EventsNamed("Rating Opened").size(), c.isRated ? 1u : 0u);
        // The next arrival at a multiple of five asks again unless the player chose to rate.
        LoadHome(10);
        EXPECT_EQ(TopAs<SimpleAlertDialogController>() != nullptr, !c.isRated);
    }
    // The list covers all three cases, so a single entry proves that the two refusals opened
    // nothing.
    EXPECT_EQ(app.Driver().OpenedUrls(),
              std::vector<std::string>{"http://play.google.com/store/apps/details?id=com.lorvane.pellmara"});
}

TEST_F(RateTest, TheRateButtonAsksEvenWhenRatedAndSaysItWasTapped) {
    // Already rated, and three games is no multiple of five, so an alert can only have come from
    // the button.
    Prefs::SetBool(Prefs::KeyIsRated, true);
    LoadHome(3);
    ASSERT_TRUE(app.Tap("ButtonRateUs"));
    ASSERT_NE(TopAs<SimpleAlertDialogController>(), nullptr);
    ASSERT_TRUE(app.Tap(InHomeDialog("SimpleAlertDialog", "ButtonLeft")));
    EXPECT_EQ(EventsNamed("RATE_DIALOG").at(0).parameters,
              (std::vector<Game::AnalyticsParameter>{{"Open From Button Clicked", std::string("True")},
                                                     {"Rated", std::string("Remind me later")}}));
}

TEST(LinkTest, OnlyWebAndMailAddressesLeaveTheProgram) {
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://lorvane.example/privacypolicy", true},
        {"http://play.google.com/store/apps/details?id=x", true},
        {"HTTPS://LORVANE.EXAMPLE", true},
        {"mailto:support@lorvane.example?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://lorvane.example", false},
        {"https://", false},
        {"http:/lorvane.example", false},
        {"mailto:", false},
        {"lorvane.example", false},
        {"", false},
    };
    platform::HeadlessApp app;
    // Grows by one for each allowed row, so it stands at 4 after the fourth and stays there. A
    // refused address that still reached the driver would break the match at its own row.
    std::size_t opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Game::OpenHyperlinks::IsAllowedAddress(c.address), c.allowed);
        EXPECT_EQ(Game::OpenHyperlinks::OpenURL(app.App(), c.address), c.allowed);
        opened += c.allowed ? 1 : 0;
        ASSERT_EQ(app.Driver().OpenedUrls().size(), opened);
    }
    // A web-page build opens nothing.
    app.App().Device().webBuild = true;
    EXPECT_FALSE(Game::OpenHyperlinks::OpenURL(app.App(), "https://lorvane.example"));
    EXPECT_EQ(app.Driver().OpenedUrls().size(), opened);
}

}  // namespace
