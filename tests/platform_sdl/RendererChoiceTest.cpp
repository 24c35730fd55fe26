#include "platform/sdl/SdlRendererChoice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SdlTestSupport.h"

namespace platform::testing {
namespace {

// A named driver is always obeyed; with none, the software renderer is taken
// where GL would rasterise on the CPU anyway.
TEST(RendererChoiceTest, SoftwareWhereGlWouldRunOnTheCpuUnlessADriverIsNamed) {
    const struct {
        const char* driver;
        bool glForcedToSoftware;
        bool hasDevice;
        bool software;
    } cases[] = {
        {"", false, true, false},          {"", false, false, true},        {"", true, true, true},
        {"software", false, true, true},   {"SOFTWARE", false, true, true}, {"opengl", false, false, false},
        {"opengles2", true, false, false},
    };
    for (const auto& c : cases) {
        SdlRendererChoice choice;
        choice.namedDriver = c.driver;
        choice.glForcedToSoftware = c.glForcedToSoftware;
        choice.hasGraphicsDevice = c.hasDevice;
        EXPECT_EQ(choice.UsesSoftware(), c.software)
            << "driver '" << c.driver << "', forced " << c.glForcedToSoftware << ", device " << c.hasDevice;
    }
}

// Only a render node counts: a display controller (card0) alone, as virtual
// machines have, is no GPU to render with.
TEST(RendererChoiceTest, AGraphicsDeviceIsARenderNode) {
    TempFolder folder;
    EXPECT_FALSE(SdlRendererChoice::HasGraphicsDeviceIn(folder.File("missing")));
    EXPECT_FALSE(SdlRendererChoice::HasGraphicsDeviceIn(folder.Path()));
    std::ofstream(folder.File("card0")).put('\n');
    EXPECT_FALSE(SdlRendererChoice::HasGraphicsDeviceIn(folder.Path()));
    std::ofstream(folder.File("renderD128")).put('\n');
    EXPECT_TRUE(SdlRendererChoice::HasGraphicsDeviceIn(folder.Path()));
}

}  // namespace
}  // namespace platform::testing
