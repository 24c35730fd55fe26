// The login screen's consent and the name dialog's flows.
#include "platform/headless/LogRecorder.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"
#include "services/OpenHyperlinks.h"
#include "settings/AppDataManager.h"
#include "shell/LoginScreenController.h"
#include "shell/UserNameEntryDialogController.h"
#include "tests/shell/AppFixture.h"

namespace {

using Game::Dialog::UserNameEntryDialogController;
using Game::Screen::LoginScreenController;
using ShellTesting::AppFixture;
using ShellTesting::Prefs;

// Checks the login screen's consent and the name dialog through what they leave behind: stored
// preferences, recorded analytics events, log lines and the addresses the driver was asked to
// open. The login tests set preferences or device flags first and then call OpenLogin, which loads
// the scene. The name tests start from the home screen loaded by their fixture's constructor, and
// most open the dialog with OpenNow, which also counts the editor's callback. Tests that loop over
// cases share one app, so each case sets its own preferences before opening anything.
class LoginTest : public AppFixture {
protected:
    void OpenLogin() {
        Load("SplashScene");
        ASSERT_TRUE(app.AdvanceUntil([&] { return TopAs<LoginScreenController>() != nullptr; }, 1.0));
    }
};

TEST_F(LoginTest, AFirstLaunchShowsTheConsentAndSendsDeviceDataUntilPlayIsTapped) {
    OpenLogin();
    EXPECT_TRUE(Shown("TextTermOfServicesAndPrivacyPolicy"));
    const auto deviceData = EventsNamed("Device Data");
    ASSERT_EQ(deviceData.size(), 1u);
    std::vector<std::string> names;
    for (const auto& parameter : deviceData[0].parameters) {
        names.push_back(parameter.name);
    }
    // Names and their order are compared exactly as sent, spelling included; the values are left
    // out.
    EXPECT_EQ(names, (std::vector<std::string>{"Plateform", "Download from", "Dimensions", "InstallMode",
                                               "Language", "MobilePlatform"}));
    EXPECT_EQ(app.Find("TextGameVersion")->GetComponent<platform::Text>()->GetText(),
              "(" + Game::AppDataManager::Instance().ApplicationVersion() + ")");

    ASSERT_TRUE(app.Tap("LoginButton"));
    // Read straight after the tap, before the scene change is awaited: the consent must be stored
    // by the tap itself.
    EXPECT_TRUE(Prefs::GetBool(Prefs::KeyTermOfServicesAccepted, false));
    ASSERT_TRUE(app.AdvanceUntil([&] { return app.App().Scenes().ActiveSceneName() == "MainScene"; }, 3.0));
}

TEST_F(LoginTest, ALaterLaunchHidesTheConsentAndSendsNoDeviceData) {
    // Must come before OpenLogin, so that the login screen finds the terms already accepted when
    // it loads.
    Prefs::SetBool(Prefs::KeyTermOfServicesAccepted, true);
    OpenLogin();
    EXPECT_FALSE(Shown("TextTermOfServicesAndPrivacyPolicy"));
    EXPECT_TRUE(Shown("LoginButton"));
    EXPECT_TRUE(EventsNamed("Device Data").empty());
}

TEST_F(LoginTest, TheConsentLinksOpenTheirAddressesAndAreReported) {
    OpenLogin();
    auto* links = app.Find("TextTermOfServicesAndPrivacyPolicy")->GetComponent<Game::OpenHyperlinks>();
    ASSERT_NE(links, nullptr);
    const std::string terms = Game::AppDataManager::Instance().TermOfServiceURL();
    // Calls the component's handler with the address, so the test need not know where the link
    // lies in the text.
    links->OnLinkTapped(terms);
    ASSERT_EQ(EventsNamed("URL_OPENED").size(), 1u);
    // Just the address was handed in, so the tag has to be found from it.
    EXPECT_EQ(
        EventsNamed("URL_OPENED")[0].parameters,
        (std::vector<Game::AnalyticsParameter>{{"url", terms}, {"tag", std::string("Terms of Service")}}));
    EXPECT_EQ(app.Driver().OpenedUrls(), std::vector<std::string>{terms});
}

// A web build opens no outward link, except the two documents the consent
// asks the player to accept: unreadable, the consent would mean nothing. They
// open in a new tab (the web driver's opener).
TEST_F(LoginTest, AWebBuildStillOpensTheConsentsTwoDocumentsAndNothingElse) {
    app.App().Device().webBuild = true;
    OpenLogin();
    EXPECT_TRUE(Shown("TextTermOfServicesAndPrivacyPolicy"));
    auto* links = app.Find("TextTermOfServicesAndPrivacyPolicy")->GetComponent<Game::OpenHyperlinks>();
    ASSERT_NE(links, nullptr);
    const std::string terms = Game::AppDataManager::Instance().TermOfServiceURL();
    const std::string privacy = Game::AppDataManager::Instance().PrivacyPolicyURL();
    links->OnLinkTapped(terms);
    links->OnLinkTapped(privacy);
    // An address that is neither document: its tap is reported but not opened, which makes three
    // events against two opened addresses.
    links->OnLinkTapped("https://elsewhere.example/");
    EXPECT_EQ(app.Driver().OpenedUrls(), (std::vector<std::string>{terms, privacy}));
    EXPECT_EQ(EventsNamed("URL_OPENED").size(), 3u) << "every tap is reported, opened or not";
    // The same privacy address that opened from the consent is refused here, so the exception
    // belongs to the consent's links and not to the address.
    EXPECT_FALSE(Game::OpenHyperlinks::OpenURL(app.App(), privacy)) << "elsewhere a web build opens nothing";
    EXPECT_EQ(app.Driver().OpenedUrls().size(), 2u);
}

// The name flows, opened as the table's panel tap opens them (at once).
class NameTest : public AppFixture {
protected:
    NameTest() { LoadHome(); }

    // Resets the counter first, so changes covers this opening alone. The result is null when the
    // name dialog is not on top, which callers assert before using the field.
    UserNameEntryDialogController* OpenNow() {
        changes = 0;
        shell.Manager().OpenUserNameEditor([this] { ++changes; });
        return TopAs<UserNameEntryDialogController>();
    }
    platform::TextInput& Input() { return *app.Find("etName")->GetComponent<platform::TextInput>(); }

    int changes = 0;
};

TEST_F(NameTest, SubmittingStoresTheNameAsTypedAndReportsWhetherItChanged) {
    const struct {
        const char* stored;
        const char* typed;
        const char* expected;
        // Kept as text because the event carries the strings "true" and "false"; the log check
        // turns it into a bool.
        const char* changed;
    } cases[] = {
        {"Guest", "", "Guest", "false"},            // empty stays "Guest"
        {"Ada", "Ada", "Ada", "false"},             // unchanged
        {"Guest", "Zoë", "Zoë", "true"},            // a new name, in UTF-8
        {"Ada", "  Łukasz ", "  Łukasz ", "true"},  // no trimming
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Prefs::SetString(Prefs::KeyUserName, c.stored);
        Prefs::SetBool(Prefs::KeyNameEnterFirstTime, false);
        // Cleared before the dialog opens, since opening records the first of the two events
        // counted below.
        Game::AnalyticsManager::ClearRecorded();
        platform::LogRecorder log;
        ASSERT_NE(OpenNow(), nullptr);
        EXPECT_EQ(Input().GetText(), c.stored);  // the input shows the current name
        Input().SetText(c.typed);
        ASSERT_TRUE(app.Tap("ButtonOK"));

        EXPECT_EQ(Prefs::GetString(Prefs::KeyUserName, ""), c.expected);
        // Set even when the name stays "Guest", as in the first row; with this flag set the home
        // screen does not ask again.
        EXPECT_TRUE(Prefs::GetBool(Prefs::KeyNameEnterFirstTime, false));
        EXPECT_EQ(Screens().StackSize(), 0u);
        // The callback runs once for each submit, also in the two rows where the name did not
        // change.
        EXPECT_EQ(changes, 1);
        const auto events = EventsNamed("EDIT_NAME_DIALOG");
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].parameters,
                  (std::vector<Game::AnalyticsParameter>{{"event", std::string("OPENED")}}));
        EXPECT_EQ(events[1].parameters,
                  (std::vector<Game::AnalyticsParameter>{{"event", std::string("CLOSED")},
                                                         {"name_changed", std::string(c.changed)}}));
        // Checks both ways: the line must be there when the name changed and absent when it did
        // not.
        EXPECT_EQ(log.Contains("UpdateUserNameOnServer"), std::string(c.changed) == "true");
    }
}

TEST_F(NameTest, TheInputTakesWholeCharactersUpToItsLimitAndEnterIsOk) {
    ASSERT_NE(OpenNow(), nullptr);
    EXPECT_TRUE(Input().IsFocused());  // typing goes to the name at once
    Input().SetText("");
    app.Type("Zoë");
    app.PressKey(platform::EditKey::Backspace);
    EXPECT_EQ(Input().GetText(), "Zo");  // the ë went as one character
    // The field holds "Zo", so 18 more characters fit: "ëŁukasz and a long" is exactly 18, and the
    // rest is dropped. The limit counts characters and not bytes, as ë and Ł take two bytes each
    // in UTF-8.
    app.Type("ëŁukasz and a long family name");
    EXPECT_EQ(Input().GetText(), "ZoëŁukasz and a long");  // 20 characters
    // Pressed while the field still has the focus, so Enter submits without going to the OK
    // button.
    app.PressKey(platform::EditKey::Enter);
    EXPECT_EQ(Prefs::GetString(Prefs::KeyUserName, ""), "ZoëŁukasz and a long");
    EXPECT_EQ(Screens().StackSize(), 0u);
}

TEST_F(NameTest, TheBackKeyCannotDismissTheNameDialog) {
    ASSERT_NE(OpenNow(), nullptr);
    app.PressBack();
    app.RunFrames(2);
    EXPECT_NE(TopAs<UserNameEntryDialogController>(), nullptr);
    EXPECT_TRUE(Shown("UserNameEntryDialog"));
}

TEST_F(NameTest, TheHomeScreenAsksOnlyOnTheFirstVisitAndOnlyForABlankOrGuestName) {
    // Asking needs both conditions: "Ada" is not asked though nothing was entered before, and
    // "Guest" is not asked once the flag is set. A name of spaces alone counts as blank.
    const struct {
        bool entered;
        const char* stored;
        bool asks;
    } cases[] = {{false, "Guest", true}, {false, "   ", true}, {false, "Ada", false}, {true, "Guest", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before LoadHome, because the home screen decides whether to ask as it opens.
        Prefs::SetString(Prefs::KeyUserName, c.stored);
        LoadHome(0, c.entered);
        EXPECT_EQ(TopAs<UserNameEntryDialogController>() != nullptr, c.asks);
    }
}

}  // namespace
