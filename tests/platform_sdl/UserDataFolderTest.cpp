/*
 * Points XDG_DATA_HOME at a temporary folder and checks that an offscreen driver reports a user
 * data folder beneath it and that the folder exists.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

TEST(SdlUserDataFolderTest, IsTheMakersFolderForPellmaraCreatedAndEndingInASlash) {
    TempFolder temp;
    const std::filesystem::path home = std::filesystem::path(temp.Path()).parent_path();  // no trailing '/'
    // Set before the driver is created, so nothing it does can pick up the real data home.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const auto driver = CreateOffscreen(8, 8);
    ASSERT_NE(driver, nullptr);
    const std::string folder = driver->UserDataFolder();
    unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(folder, (home / "Lorvane" / "Pellmara").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace platform::testing
