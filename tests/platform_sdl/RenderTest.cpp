// Render tests on the offscreen software renderer: no display needed.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

// Frames of 100 x 100 pixels are drawn through SdlDriver into an offscreen surface, and single
// pixels are compared with colours worked out by hand. SetUp gives each test a new driver and two
// images: a white one, which takes on the colour of a tint, and one in red and green, which shows
// direction and the part that was drawn. Draw calls belong between BeginFrame and EndFrame, and
// pixels are read once the frame has ended; one test breaks this order to see the calls ignored.
constexpr int SIZE = 100;
constexpr SDL_Color WHITE{255, 255, 255, 255};
constexpr SDL_Color RED{255, 0, 0, 255};
constexpr SDL_Color GREEN{0, 255, 0, 255};
constexpr SDL_Color BLUE{0, 0, 255, 255};
constexpr SDL_Color BLACK{0, 0, 0, 255};
// Opacity and blending are rounded to bytes: half of 255 is 127.5 and may come out as 127 or 128.
constexpr int TOLERANCE = 3;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = CreateOffscreen(SIZE, SIZE);
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(WriteStripedPng(folder.File("white.png"), 8, 8, {WHITE}));
        // Left half red, right half green: shows which way an image turned.
        ASSERT_TRUE(WriteStripedPng(folder.File("red-green.png"), 16, 8, {RED, GREEN}));
    }

    // The check does not stop the test: after a failed load it goes on with an invalid handle.
    ImageHandle Load(const std::string& name) {
        const ImageInfo info = driver->LoadImage(folder.File(name));
        EXPECT_TRUE(info.handle.IsValid()) << name;
        return info.handle;
    }

    SDL_Color At(int x, int y) const { return PixelAt(driver->OffscreenSurface(), x, y); }

    void ExpectAt(int x, int y, SDL_Color expected) const {
        const SDL_Color actual = At(x, y);
        EXPECT_TRUE(Near(actual, expected, TOLERANCE))
            << "at (" << x << ", " << y << "): " << Describe(actual) << ", expected " << Describe(expected);
    }

    TempFolder folder;
    // Declared after the folder, so the driver is destroyed first.
    std::unique_ptr<SdlDriver> driver;
};

struct TintCase {
    const char* name;
    Color tint;
    float opacity;
    SDL_Color expected;  // over the blue background
};

TEST_F(RenderTest, TintAndOpacityBlendOverTheBackground) {
    const ImageHandle white = Load("white.png");
    // Each channel is tint x a + background x (1 - a), where a is tint alpha x opacity. In the
    // third case a = 0.5 x 0.5 = 0.25, so red is 63.75 and blue 191.25, written as 64 and 191.
    const TintCase cases[] = {
        {"untinted", Color{}, 1.0f, WHITE},
        // The hint yellow at opacity 0.6: 0.6 x yellow + 0.4 x blue.
        {"yellow at 0.6", Color::FromBytes(255, 255, 0), 0.6f, {153, 153, 102, 255}},
        // Tint alpha and opacity multiply: 0.25 red over blue.
        {"half-clear red at 0.5", Color::FromBytes(255, 0, 0, 0.5f), 0.5f, {64, 0, 191, 255}},
        {"fully transparent", Color{}, 0.0f, BLUE},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.name);
        driver->BeginFrame(Color::FromBytes(0, 0, 255));
        ImageDraw draw;
        draw.image = white;
        draw.centre = {50.0f, 50.0f};
        draw.size = {40.0f, 40.0f};
        draw.tint = c.tint;
        draw.opacity = c.opacity;
        driver->DrawImage(draw);
        driver->EndFrame();
        ExpectAt(50, 50, c.expected);
        // The quad reaches from 30 to 70 on both axes, so this point lies near its corner, where
        // the tint must be the same as in the middle.
        ExpectAt(35, 35, c.expected);
        ExpectAt(25, 50, BLUE);  // outside the 40 x 40 quad
    }
}

TEST_F(RenderTest, TintDoesNotStickToTheImage) {
    const ImageHandle white = Load("white.png");
    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    ImageDraw draw;
    draw.image = white;
    draw.centre = {25.0f, 50.0f};
    draw.size = {20.0f, 20.0f};
    draw.tint = Color::FromBytes(255, 0, 0);
    draw.opacity = 0.5f;
    driver->DrawImage(draw);
    // The second draw uses the same image in the same frame, so a colour or opacity left on its
    // texture would darken this quad.
    draw.centre = {75.0f, 50.0f};
    draw.tint = Color{};
    draw.opacity = 1.0f;
    driver->DrawImage(draw);
    driver->EndFrame();
    ExpectAt(25, 50, {128, 0, 0, 255});
    ExpectAt(75, 50, WHITE);
}

TEST_F(RenderTest, RotationTurnsTheQuadClockwiseAboutItsCentre) {
    const ImageHandle redGreen = Load("red-green.png");
    ImageDraw draw;
    draw.image = redGreen;
    draw.centre = {50.0f, 50.0f};
    // Lying flat, the quad covers x 20 to 80 and y 40 to 60. The points 25 above and below the
    // centre are therefore outside it now and inside it after the quarter turn, and those to the
    // left and right the other way round.
    draw.size = {60.0f, 20.0f};

    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    driver->DrawImage(draw);
    driver->EndFrame();
    ExpectAt(25, 50, RED);
    ExpectAt(75, 50, GREEN);
    ExpectAt(50, 25, BLACK);
    ExpectAt(50, 75, BLACK);

    draw.rotationDegrees = 90.0f;
    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    driver->DrawImage(draw);
    driver->EndFrame();
    // The 60-wide quad now stands 60 high; its left end went to the top.
    ExpectAt(50, 25, RED);
    ExpectAt(50, 75, GREEN);
    ExpectAt(25, 50, BLACK);
    ExpectAt(75, 50, BLACK);
}

TEST_F(RenderTest, SourceRectangleSelectsPartOfTheImage) {
    const ImageHandle redGreen = Load("red-green.png");
    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    ImageDraw draw;
    draw.image = redGreen;
    draw.centre = {50.0f, 50.0f};
    draw.size = {40.0f, 40.0f};
    draw.source = PixelRect{8, 0, 8, 8};  // the green half
    driver->DrawImage(draw);
    driver->EndFrame();
    // With the whole image drawn, this point in the left half of the quad would be red.
    ExpectAt(35, 50, GREEN);
    ExpectAt(65, 50, GREEN);
}

TEST_F(RenderTest, FillRectBlendsAndCoversFractionalExtent) {
    driver->BeginFrame(Color::FromBytes(0, 0, 255));
    // The rectangle ends at x 40.5 and y 30. Column 39 must be covered and column 45 must not;
    // column 40, which is only half covered, is not tested.
    driver->FillRect({{10.0f, 10.0f}, {30.5f, 20.0f}, Color::FromBytes(255, 0, 0, 0.5f)});
    driver->EndFrame();
    ExpectAt(20, 20, {128, 0, 128, 255});
    ExpectAt(39, 20, {128, 0, 128, 255});
    ExpectAt(45, 20, BLUE);
    ExpectAt(20, 35, BLUE);
}

TEST_F(RenderTest, ClipLimitsDrawingUntilLiftedAndEndsWithTheFrame) {
    const RectDraw everywhere{{0.0f, 0.0f}, {100.0f, 100.0f}, Color::FromBytes(255, 0, 0)};
    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    driver->SetClip(PixelRect{0, 0, 50, 100});
    driver->FillRect(everywhere);
    driver->EndFrame();
    // A clip 50 wide lets columns 0 to 49 through, so the edge is tested on both sides, at 49 and
    // at 50.
    ExpectAt(10, 50, RED);
    ExpectAt(49, 50, RED);
    ExpectAt(50, 50, BLACK);
    ExpectAt(90, 50, BLACK);

    // An empty clip hides everything; none lifts the limit.
    for (const PixelRect empty : {PixelRect{10, 10, 0, 0}, PixelRect{10, 10, -5, 20}}) {
        driver->BeginFrame(Color::FromBytes(0, 0, 0));
        // A negative width has to count as empty too, and not as no clip.
        driver->SetClip(empty);
        driver->FillRect(everywhere);
        driver->SetClip(std::nullopt);
        // Green covers only the columns from 60 on. Black further left then proves that the red
        // fill was hidden, and green proves that the clip was lifted.
        driver->FillRect({{60.0f, 0.0f}, {40.0f, 100.0f}, Color::FromBytes(0, 255, 0)});
        driver->EndFrame();
        ExpectAt(10, 10, BLACK);
        ExpectAt(30, 50, BLACK);
        ExpectAt(80, 50, GREEN);
    }

    // A new frame starts without the last frame's clip.
    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    // The clip is left in place when the frame ends, and the point tested below, 90, 90, lies
    // outside it.
    driver->SetClip(PixelRect{0, 0, 10, 10});
    driver->EndFrame();
    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    driver->FillRect(everywhere);
    driver->EndFrame();
    ExpectAt(90, 90, RED);
}

TEST_F(RenderTest, DrawCallsOutsideAFrameAreIgnored) {
    // A finished blue frame comes first, so that there is a known picture for the stray calls to
    // spoil.
    driver->BeginFrame(Color::FromBytes(0, 0, 255));
    driver->EndFrame();
    driver->FillRect({{0.0f, 0.0f}, {100.0f, 100.0f}, Color::FromBytes(255, 0, 0)});
    ImageDraw draw;
    // The image must be a valid one; otherwise the draw could be dropped for lack of an image and
    // the test would prove nothing.
    draw.image = Load("white.png");
    draw.centre = {50.0f, 50.0f};
    draw.size = {100.0f, 100.0f};
    driver->DrawImage(draw);
    // Reading the frame back flushes whatever SDL might have queued.
    const SurfacePtr frame = driver->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Near(PixelAt(frame.get(), 50, 50), BLUE, TOLERANCE))
        << Describe(PixelAt(frame.get(), 50, 50));
}

TEST_F(RenderTest, MissingImageGivesAnInvalidHandleAndDrawsNothing) {
    LogCapture log;
    const std::string missing = folder.File("no-such-image.png");
    const ImageInfo info = driver->LoadImage(missing);
    EXPECT_FALSE(info.handle.IsValid());
    EXPECT_TRUE(log.Contains(missing));

    // A frame with only the clear colour is the reference for the frame with the two useless
    // draws.
    driver->BeginFrame(Color::FromBytes(10, 20, 30));
    driver->EndFrame();
    const SurfacePtr before = driver->CaptureFrame();
    ASSERT_NE(before, nullptr);

    driver->BeginFrame(Color::FromBytes(10, 20, 30));
    ImageDraw draw;
    draw.image = info.handle;
    draw.centre = {50.0f, 50.0f};
    draw.size = {80.0f, 80.0f};
    driver->DrawImage(draw);
    draw.image = ImageHandle{999};  // never handed out
    driver->DrawImage(draw);
    driver->EndFrame();
    const SurfacePtr after = driver->CaptureFrame();
    ASSERT_NE(after, nullptr);
    // The sizes must agree first, as memcmp reads the same number of bytes from both surfaces.
    ASSERT_EQ(before->pitch * before->h, after->pitch * after->h);
    // The whole frame is compared without tolerance, so even a faint mark anywhere would show.
    EXPECT_EQ(std::memcmp(before->pixels, after->pixels, static_cast<std::size_t>(before->pitch * before->h)),
              0);
}

TEST_F(RenderTest, LoadingReportsTheImageSizeAndReusesTheHandle) {
    const ImageInfo first = driver->LoadImage(folder.File("red-green.png"));
    const ImageInfo second = driver->LoadImage(folder.File("red-green.png"));
    // A different file must get a handle of its own, which rules out that the same one is simply
    // given out each time.
    const ImageInfo other = driver->LoadImage(folder.File("white.png"));
    EXPECT_EQ(first.size, (PixelSize{16, 8}));
    EXPECT_EQ(first.handle, second.handle);
    EXPECT_EQ(second.size, first.size);
    EXPECT_TRUE(other.handle.IsValid());
    EXPECT_NE(other.handle, first.handle);
}

}  // namespace
}  // namespace platform::testing
