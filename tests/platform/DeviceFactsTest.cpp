/*
 * Checks how the facts about the device are gathered: an id kept in a file, display figures from
 * the driver, and a language name worked out from a locale. Each id test uses temporary folders,
 * so loading twice from one folder stands for two runs of the game. Detect fills in the general
 * facts first and then lets the driver's description change them. LogRecorder shows whether a
 * stored id was taken silently or replaced with a warning.
 */
#include "platform/device/DeviceFacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "TestSupport.h"
#include "platform/files/FileUtil.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/LogRecorder.h"

namespace platform {
namespace {

TEST(DeviceFactsTest, TheDeviceIdIsMadeOnceAndKeptAcrossRuns) {
    test::TempFolder folder;
    test::TempFolder other;
    const std::string first = DeviceFacts::LoadOrCreateDeviceId(folder.Path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceFacts::LoadOrCreateDeviceId(folder.Path()), first);
    // A second folder gets a different id, which shows that the id is generated and not a constant
    // or derived from the machine alone.
    EXPECT_NE(DeviceFacts::LoadOrCreateDeviceId(other.Path()), first);

    HeadlessDriver driver;
    driver.SetDisplay({2340, 1080}, 440.5f);
    // Detect reads the same folder and so must find the id made above; the last argument decides
    // between "DeveloperBuild" and "Unknown".
    const DeviceFacts facts = DeviceFacts::Detect(driver, folder.Path(), true);
    EXPECT_EQ(facts.uniqueDeviceId, first);
    EXPECT_EQ(facts.screenSize, (PixelSize{2340, 1080}));
    EXPECT_FLOAT_EQ(facts.screenDpi, 440.5f);
    EXPECT_EQ(facts.productName, "Pellmara");
    EXPECT_EQ(facts.platformName, "Linux");
    EXPECT_EQ(facts.installMode, "DeveloperBuild");
    EXPECT_FALSE(facts.mobile);
    EXPECT_FALSE(facts.webBuild);
    EXPECT_EQ(DeviceFacts::Detect(driver, folder.Path(), false).installMode, "Unknown");
}

// The id goes into every backend request: whatever else the file holds is
// replaced by a new id once, with a warning, and never read further than an id.
TEST(DeviceFactsTest, AStoredIdNotOfTheGamesFormIsReplacedWithAWarning) {
    std::string noise(4096, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& byte : noise) {
        byte = static_cast<char>(random() % 256);
    }
    // An id is 32 lower-case hex digits. The upper-case, space and path entries are exactly 32
    // characters long, so a length check alone would let them through; the 31 and 65 digit entries
    // fail on length alone. The content is a std::string because the noise may contain zero bytes.
    const struct {
        std::string content;
        const char* what;
    } foreign[] = {
        {noise, "4 KB of random bytes"},
        {std::string(65, 'a'), "65 hex digits"},
        {std::string(31, 'a'), "31 hex digits"},
        {"0123456789ABCDEF0123456789ABCDEF", "upper-case digits"},
        {"0123456789abcdef 0123456789abcde", "a space inside"},
        {"0123456789abcdef0123456789abcdef\n0123456789abcdef0123456789abcdef\n", "two ids"},
        {"../../admin?uid=0123456789abcdef", "a path and a query"},
        {"", "nothing"},
    };
    for (const auto& stored : foreign) {
        SCOPED_TRACE(stored.what);
        test::TempFolder folder;
        const std::string file = folder / DeviceFacts::DEVICE_ID_FILE;
        test::WriteFile(file, stored.content);
        LogRecorder logs;
        const std::string id = DeviceFacts::LoadOrCreateDeviceId(folder.Path());
        EXPECT_TRUE(DeviceFacts::IsDeviceId(id)) << id;
        EXPECT_EQ(logs.Count("The device id " + file), 1);
        // The file holds the id and a newline, 33 bytes. The second load below has to accept that
        // newline, or it would replace the id at every start.
        EXPECT_EQ(FileUtil::Read(file), std::optional<std::string>(id + "\n"));
        logs.Clear();
        EXPECT_EQ(DeviceFacts::LoadOrCreateDeviceId(folder.Path()), id);
        EXPECT_TRUE(logs.Lines().empty()) << "replaced once";
    }

    // 100 MB (sparse: nothing to read but its size) is not read at all.
    test::TempFolder folder;
    const std::string file = folder / DeviceFacts::DEVICE_ID_FILE;
    test::WriteFile(file, "0123456789abcdef0123456789abcdef\n");
    // Growing the file keeps its first 33 bytes, a valid id, and fills the rest with zeros. A
    // reader that looked only at the beginning would accept it, so the size has to be checked
    // first.
    std::filesystem::resize_file(file, 100u * 1024 * 1024);
    LogRecorder logs;
    const std::string id = DeviceFacts::LoadOrCreateDeviceId(folder.Path());
    EXPECT_TRUE(DeviceFacts::IsDeviceId(id));
    EXPECT_TRUE(logs.Contains("bytes, more than 64"));
    EXPECT_EQ(std::filesystem::file_size(file), id.size() + 1);

    // A folder in its place cannot be replaced: a new id for this run, said each run.
    test::TempFolder other;
    // The file inside makes "device-id" a folder that is not empty. Its content must still be
    // there afterwards: failing to store an id may not cost the player other data.
    test::WriteFile(other / "device-id/keep", "x");
    const std::string first = DeviceFacts::LoadOrCreateDeviceId(other.Path());
    EXPECT_TRUE(DeviceFacts::IsDeviceId(first));
    EXPECT_TRUE(logs.Contains("a new one is used for this run"));
    EXPECT_EQ(FileUtil::Read(other / "device-id/keep"), std::optional<std::string>("x"));
}

TEST(DeviceFactsTest, TheDriverCorrectsWhatItKnowsBetterAfterEverythingElse) {
    test::TempFolder folder;
    HeadlessDriver driver;
    driver.SetDisplay({1280, 720}, 96.0f);
    // The callback runs inside Detect, once the display size is filled in, so it can read 1280 x
    // 720 before overwriting it. Facts it does not touch, such as the id, keep their values.
    driver.SetDeviceDescription([](DeviceFacts& facts) {
        EXPECT_EQ(facts.screenSize, (PixelSize{1280, 720})) << "the system's figures come first";
        facts.webBuild = true;
        facts.platformName = "WebGL";
        facts.screenSize = {1170, 2532};
        facts.language = DeviceFacts::LanguageName("de-AT");
    });
    const DeviceFacts facts = DeviceFacts::Detect(driver, folder.Path(), false);
    EXPECT_TRUE(facts.webBuild);
    EXPECT_EQ(facts.platformName, "WebGL");
    EXPECT_EQ(facts.screenSize, (PixelSize{1170, 2532}));
    EXPECT_EQ(facts.language, "German");
    EXPECT_EQ(facts.uniqueDeviceId.size(), 32u) << "what the driver leaves stays";
}

TEST(DeviceFactsTest, TheLanguageNameComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The part before "_" or "-" picks the language, and an encoding such as ".UTF-8" does not
    // matter. Chinese also needs what follows: CN gives simplified, while TW or the script Hant
    // gives traditional. "C", an empty locale and an unlisted language all give "Unknown" instead
    // of failing.
    for (const Case c :
         {Case{"en_US.UTF-8", "English"}, Case{"de_DE", "German"}, Case{"pt_BR.UTF-8", "Portuguese"},
          Case{"nb_NO.UTF-8", "Norwegian"}, Case{"sr_RS@latin", "SerboCroatian"},
          Case{"zh_CN.UTF-8", "ChineseSimplified"}, Case{"zh_TW.UTF-8", "ChineseTraditional"},
          Case{"C", "Unknown"}, Case{"", "Unknown"}, Case{"xx_YY", "Unknown"},
          // a browser's language tags
          Case{"en", "English"}, Case{"de-AT", "German"}, Case{"zh-TW", "ChineseTraditional"},
          Case{"zh-Hant-HK", "ChineseTraditional"}, Case{"zh-CN", "ChineseSimplified"},
          Case{"pt-BR", "Portuguese"}}) {
        EXPECT_EQ(DeviceFacts::LanguageName(c.locale), c.language) << c.locale;
    }
}

}  // namespace
}  // namespace platform
