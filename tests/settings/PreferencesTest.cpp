/*
 * Pins down the stored preferences and the app's fixed record of texts and addresses. The
 * preference calls are static and go to whichever store was set last; with none set, reads give
 * the caller's default and writes vanish. Keys and defaults are part of what players have on disk,
 * so changing one here would change how existing data is read. The app record is also shared by
 * the whole process, and configuring it switches the logger along with it.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/core/MyLogger.h"
#include "platform/files/PreferenceStore.h"
#include "platform/headless/HeadlessApp.h"
#include "settings/AppDataManager.h"
#include "settings/LocalDataPreferenceManager.h"

namespace Game {
namespace {

using P = LocalDataPreferenceManager;

// Sets the store for the life of one test and clears it afterwards, because the static pointer
// would otherwise outlive the app that owns the store.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() { P::SetStore(&app.App().Preferences()); }
    ~PreferencesTest() override { P::SetStore(nullptr); }

    platform::HeadlessApp app;
};

TEST_F(PreferencesTest, AFreshInstallReadsEveryDefault) {
    // The caller passes the default with each read; the fresh store holds no value to override it.
    EXPECT_EQ(P::GetString(P::KeyUserName, P::default_UserName), "Guest");
    EXPECT_EQ(P::GetInt(P::KeyGamesPlayed, P::default_GamesPlayed), 0);
    EXPECT_EQ(P::GetInt(P::KeyGamesWon, P::default_GamesWon), 0);
    EXPECT_EQ(P::GetFloat(P::KeyLevel, P::default_Level), 1.0f);
    EXPECT_TRUE(P::GetBool(P::KeyAutoPass, P::default_AutoPass));
    EXPECT_TRUE(P::GetBool(P::KeyShowHints, P::default_ShowHints));
    EXPECT_TRUE(P::GetBool(P::KeySounds, P::default_Sounds));
    EXPECT_TRUE(P::GetBool(P::KeyVibration, P::default_Vibration));
    EXPECT_TRUE(P::GetBool(P::KeyNotification, P::default_Notification));
    EXPECT_FALSE(P::GetBool(P::KeyTermOfServicesAccepted, P::default_TermOfServiceAccepted));
    EXPECT_FALSE(P::GetBool(P::KeyNameEnterFirstTime, P::default_NameAddedFirstTime));
    EXPECT_FALSE(P::GetBool(P::KeyIsRated, P::default_IsRated));
}

TEST_F(PreferencesTest, BooleansAreIntegersAndOnlyOneIsTrue) {
    P::SetBool(P::KeyAutoPass, false);
    EXPECT_FALSE(P::GetBool(P::KeyAutoPass, true)) << "the stored 0 wins over the default";
    // Reading with -1 as the default tells a stored 0 from a missing key.
    EXPECT_EQ(P::GetInt(P::KeyAutoPass, -1), 0);
    P::SetBool(P::KeyAutoPass, true);
    EXPECT_EQ(P::GetInt(P::KeyAutoPass, -1), 1);
    // Neither 2 nor -1 counts as true, unlike the usual C++ rule that anything but zero does. The
    // default of true is not used either, since a value is stored.
    P::SetInt(P::KeyShowHints, 2);
    EXPECT_FALSE(P::GetBool(P::KeyShowHints, true));
    P::SetInt(P::KeyShowHints, -1);
    EXPECT_FALSE(P::GetBool(P::KeyShowHints, true));
}

TEST_F(PreferencesTest, KeysAreExactAndCaseSensitive) {
    // The missing letter is part of the key on disk. Correcting the spelling would lose the answer
    // already stored by existing installs, as the reads below show.
    EXPECT_EQ(P::KeyNameEnterFirstTime, "NameEnterdFirstTime");
    P::SetBool(P::KeyNameEnterFirstTime, true);
    EXPECT_FALSE(P::GetBool("NameEnteredFirstTime", false));
    EXPECT_FALSE(P::GetBool("nameenterdfirsttime", false));
    EXPECT_TRUE(P::GetBool("NameEnterdFirstTime", false));
}

TEST_F(PreferencesTest, WrittenValuesSurviveARestart) {
    P::SetString(P::KeyUserName, "Mira");
    P::SetInt(P::KeyGamesPlayed, 7);
    P::SetFloat(P::KeyLevel, 1.3f);
    P::SetBool(P::KeySounds, false);

    // A second store opened on the same folder while the first is still alive: the values must
    // already be on disk, without waiting for the first to close.
    platform::PreferenceStore reopened(app.DataFolder());
    P::SetStore(&reopened);
    EXPECT_EQ(P::GetString(P::KeyUserName, P::default_UserName), "Mira");
    EXPECT_EQ(P::GetInt(P::KeyGamesPlayed, 0), 7);
    EXPECT_FLOAT_EQ(P::GetFloat(P::KeyLevel, 1.0f), 1.3f);
    EXPECT_FALSE(P::GetBool(P::KeySounds, true));
}

TEST(LocalDataPreferenceManager, WithoutAStoreReadsDefaultsAndDropsWrites) {
    // Set explicitly, since there is no fixture here and the pointer is shared by the process.
    P::SetStore(nullptr);
    P::SetInt(P::KeyGamesWon, 5);
    EXPECT_EQ(P::GetInt(P::KeyGamesWon, 0), 0);
    EXPECT_EQ(P::GetString(P::KeyUserName, "Guest"), "Guest");
}

TEST(AppDataManager, ConsentTextAndAddresses) {
    const auto& record = AppDataManager::Instance();
    const std::string site = record.LorvaneWebsiteURL();
    EXPECT_FALSE(site.empty());
    // The addresses are built from the site, so the expected text is put together the same way and
    // follows a change of site.
    EXPECT_EQ(record.PrivacyPolicyURL(), site + "/privacypolicy");
    EXPECT_EQ(record.TermOfServiceURL(), site + "/termsOfService");
    EXPECT_EQ(record.RulesInfoURL(), record.RulesProviderName() + "/layout/sevens.html");
    // The text carries rich text tags, with each address inside a quoted link attribute. Spaces
    // and the line break are compared exactly.
    EXPECT_EQ(record.LoginScreenPrivacyAndTermText(),
              "By tapping a 'Play Now', you agree to Lorvane's <link=\"" + site +
                  "/termsOfService\"><color=\"yellow\"><u>Terms of Service</u></color></link> and \n "
                  "acknowledge our "
                  "<link=\"" +
                  site + "/privacypolicy\"><color=\"yellow\"><u>Privacy Policy</u></color></link> applies.");
    EXPECT_FALSE(record.ApplicationVersion().empty());
    EXPECT_TRUE(AppDataManager::IsReleaseBuild());
}

TEST(AppDataManager, LogsAndTestAdsOnlyInTheDevelopmentHost) {
    // Starts from a known state, as another test may have configured the shared record before.
    AppDataManager::Configure(false);
    EXPECT_FALSE(AppDataManager::Instance().ShowLogs());
    EXPECT_FALSE(AppDataManager::Instance().ShowTestAds());
    EXPECT_FALSE(MyLogger::Print());
    AppDataManager::Configure(true);
    EXPECT_TRUE(AppDataManager::Instance().ShowLogs());
    EXPECT_TRUE(AppDataManager::Instance().ShowTestAds());
    EXPECT_TRUE(MyLogger::Print()) << "the log switch follows the record";
    // Turning it off again checks the other direction and leaves the process without logs for the
    // tests that follow.
    AppDataManager::Configure(false);
    EXPECT_FALSE(MyLogger::Print());
}

}  // namespace
}  // namespace Game
