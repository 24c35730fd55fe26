#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

TEST(SdlUserDataFolderTest, IsTheMakersFolderForPellmaraCreatedAndEndingInASlash) {
    TempFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const auto backend = CreateOffscreen(8, 8);
    ASSERT_NE(backend, nullptr);
    const std::string folder = backend->UserDataFolder();
    unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(folder, (home.Path() / "Lorvane" / "Pellmara").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace platform::testing
