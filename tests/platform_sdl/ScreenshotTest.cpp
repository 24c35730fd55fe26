// The last presented frame read back and written as a PNG, offscreen and from
// a window (SDL's dummy video driver: a software renderer, no display needed).

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

constexpr int WIDTH = 120;
constexpr int HEIGHT = 80;

// Holds a factory and not a driver because parameters are built when the tests are registered,
// while each test creates its own driver in SetUp.
struct Mode {
    const char* name;
    std::function<std::unique_ptr<SdlDriver>()> create;
};

class ScreenshotTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        driver = GetParam().create();
        // A failed assertion here keeps the test body from running, so the tests use the driver
        // without checking it again.
        ASSERT_NE(driver, nullptr);
    }

    // Red on the left, blue on the right, a green square in the middle.
    void DrawScene() {
        driver->BeginFrame(Color::FromBytes(255, 0, 0));
        driver->FillRect({{60.0f, 0.0f}, {60.0f, 80.0f}, Color::FromBytes(0, 0, 255)});
        // Has to be drawn last: it spans x 50 to 69 and so lies over both halves, which meet at x
        // = 60.
        driver->FillRect({{50.0f, 30.0f}, {20.0f, 20.0f}, Color::FromBytes(0, 255, 0)});
        driver->EndFrame();
    }

    TempFolder folder;
    std::unique_ptr<SdlDriver> driver;
};

TEST_P(ScreenshotTest, PngRoundTripsThePresentedFrame) {
    DrawScene();
    const std::string path = folder.File("shot.png");
    ASSERT_TRUE(driver->SaveScreenshot(path));

    const SurfacePtr loaded{IMG_Load(path.c_str())};
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader chooses a surface format to suit the file, but PixelAt accepts four bytes per
    // pixel only.
    const SurfacePtr image{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0)};
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, WIDTH);
    EXPECT_EQ(image->h, HEIGHT);
    // The last probe is five pixels left of the square's edge at x = 50, so a square reaching that
    // far left is noticed.
    const struct {
        int x, y;
        SDL_Color expected;
    } probes[] = {{5, 5, {255, 0, 0, 255}},    {5, 75, {255, 0, 0, 255}},  {115, 5, {0, 0, 255, 255}},
                  {115, 75, {0, 0, 255, 255}}, {60, 40, {0, 255, 0, 255}}, {45, 40, {255, 0, 0, 255}}};
    for (const auto& probe : probes) {
        const SDL_Color actual = PixelAt(image.get(), probe.x, probe.y);
        EXPECT_TRUE(Near(actual, probe.expected, 0))
            << "at (" << probe.x << ", " << probe.y << "): " << Describe(actual);
        // Near leaves alpha out, so opacity needs its own check.
        EXPECT_EQ(actual.a, 255);
    }
}

TEST_P(ScreenshotTest, NothingToSaveBeforeTheFirstFrameOrIntoAMissingFolder) {
    LogCapture log;
    // The folder exists here, so only the lack of a presented frame can make this fail.
    EXPECT_FALSE(driver->SaveScreenshot(folder.File("early.png")));
    DrawScene();
    EXPECT_FALSE(driver->SaveScreenshot(folder.File("no-such-folder/shot.png")));
    EXPECT_TRUE(log.Contains("no-such-folder/shot.png"));
}

INSTANTIATE_TEST_SUITE_P(
    BothRenderPaths, ScreenshotTest,
    ::testing::Values(Mode{"Offscreen", [] { return CreateOffscreen(WIDTH, HEIGHT); }},
                      Mode{"DummyWindow", [] { return CreateDummyWindow(WIDTH, HEIGHT); }}),
    [](const ::testing::TestParamInfo<Mode>& mode) { return std::string(mode.param.name); });

}  // namespace
}  // namespace platform::testing
