#include "platform/DeviceFacts.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/headless/HeadlessBackend.h"

namespace platform {
namespace {

TEST(DeviceFactsTest, TheDeviceIdIsMadeOnceAndKeptAcrossRuns) {
    test::TempFolder folder;
    test::TempFolder other;
    const std::string first = DeviceFacts::LoadOrCreateDeviceId(folder.Path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceFacts::LoadOrCreateDeviceId(folder.Path()), first);
    EXPECT_NE(DeviceFacts::LoadOrCreateDeviceId(other.Path()), first);

    HeadlessBackend backend;
    backend.SetDisplay({2340, 1080}, 440.5f);
    const DeviceFacts facts = DeviceFacts::Detect(backend, folder.Path(), true);
    EXPECT_EQ(facts.uniqueDeviceId, first);
    EXPECT_EQ(facts.screenSize, (PixelSize{2340, 1080}));
    EXPECT_FLOAT_EQ(facts.screenDpi, 440.5f);
    EXPECT_EQ(facts.productName, "Pellmara");
    EXPECT_EQ(facts.platformName, "Linux");
    EXPECT_EQ(facts.installMode, "DeveloperBuild");
    EXPECT_FALSE(facts.mobile);
    EXPECT_FALSE(facts.webBuild);
    EXPECT_EQ(DeviceFacts::Detect(backend, folder.Path(), false).installMode, "Unknown");
}

TEST(DeviceFactsTest, TheLanguageNameComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    for (const Case c :
         {Case{"en_US.UTF-8", "English"}, Case{"de_DE", "German"}, Case{"pt_BR.UTF-8", "Portuguese"},
          Case{"nb_NO.UTF-8", "Norwegian"}, Case{"sr_RS@latin", "SerboCroatian"},
          Case{"zh_CN.UTF-8", "ChineseSimplified"}, Case{"zh_TW.UTF-8", "ChineseTraditional"},
          Case{"C", "Unknown"}, Case{"", "Unknown"}, Case{"xx_YY", "Unknown"}}) {
        EXPECT_EQ(DeviceFacts::LanguageName(c.locale), c.language) << c.locale;
    }
}

}  // namespace
}  // namespace platform
