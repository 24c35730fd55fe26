// Text through SDL2_ttf on the offscreen renderer, and the text texture cache.

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

constexpr int WIDTH = 200;
constexpr int HEIGHT = 60;
constexpr int FONT_PIXELS = 32;

// Both counts come from one pass over the frame. Smoothed glyph edges raise only the second, so
// the first measures solid strokes.
struct InkCount {
    int inColour = 0;  // pixels close to the text colour
    int changed = 0;   // pixels that are not the background
};

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = CreateOffscreen(WIDTH, HEIGHT);
        ASSERT_NE(driver, nullptr);
        font = driver->LoadFont(TEST_FONT, FONT_PIXELS, FontStyle::Regular);
        // Every later draw uses this handle, so a font that did not load stops the test here and
        // not as a puzzling lack of ink.
        ASSERT_TRUE(font.handle.IsValid());
    }

    // The black background is part of the contract: CountInk takes any pixel that is not black as
    // changed.
    void DrawFrame(std::string_view text, PixelPoint topLeft, Color color) {
        driver->BeginFrame(Color::FromBytes(0, 0, 0));
        driver->DrawText({font.handle, text, topLeft, color});
        driver->EndFrame();
    }

    // Counts ink inside `box` and reports whether any pixel outside it changed.
    InkCount CountInk(SDL_Color colour, const SDL_Rect& box, bool& outsideChanged) const {
        InkCount count;
        outsideChanged = false;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const SDL_Color pixel = PixelAt(driver->OffscreenSurface(), x, y);
                const bool changed = pixel.r != 0 || pixel.g != 0 || pixel.b != 0;
                const SDL_Point point{x, y};
                // SDL leaves the right and bottom edges out of a rectangle, so a box of {0, 0,
                // WIDTH, HEIGHT} covers exactly the whole frame.
                if (!SDL_PointInRect(&point, &box)) {
                    outsideChanged = outsideChanged || changed;
                    continue;
                }
                count.changed += changed ? 1 : 0;
                // A tolerance of 8 admits slight rounding in the blend. The colour asked for must
                // be far from black, or the background would count as ink.
                count.inColour += Near(pixel, colour, 8) ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<SdlDriver> driver;
    FontInfo font;
};

TEST_F(TextTest, FontReportsItsLineMetrics) {
    // For 32 pixels the line height must be at least 32 and below 64.
    EXPECT_GE(font.lineHeight, static_cast<float>(FONT_PIXELS));
    EXPECT_LT(font.lineHeight, 2.0f * FONT_PIXELS);
    EXPECT_GT(font.ascent, 0.0f);
    EXPECT_LT(font.ascent, font.lineHeight);
}

TEST_F(TextTest, MeasureGrowsWithTheTextAndGivesTheLineHeight) {
    const PixelPoint one = driver->MeasureText(font.handle, "A");
    const PixelPoint four = driver->MeasureText(font.handle, "AAAA");
    EXPECT_GT(one.x, 0.0f);
    EXPECT_GT(four.x, 3.0f * one.x);
    EXPECT_EQ(one.y, font.lineHeight);
    EXPECT_EQ(four.y, font.lineHeight);
    EXPECT_EQ(driver->MeasureText(font.handle, "").x, 0.0f);
    // An invalid handle measures zero both ways and is not an error.
    EXPECT_EQ(driver->MeasureText(FontHandle{}, "AAAA"), (PixelPoint{}));
}

TEST_F(TextTest, TextDrawsInItsColourWithinItsLineBox) {
    const PixelPoint size = driver->MeasureText(font.handle, "Pellmara");
    const PixelPoint topLeft{10.0f, 8.0f};
    // One texture serves every colour: the second colour must not show the first.
    for (const SDL_Color colour : {SDL_Color{255, 0, 0, 255}, SDL_Color{0, 255, 0, 255}}) {
        SCOPED_TRACE(Describe(colour));
        DrawFrame("Pellmara", topLeft, Color::FromBytes(colour.r, colour.g, colour.b));
        bool outsideChanged = true;
        // The measured size is cut to whole pixels, so one is added to keep a partly covered last
        // column or row inside the box.
        const SDL_Rect box{10, 8, static_cast<int>(size.x) + 1, static_cast<int>(size.y) + 1};
        const InkCount ink = CountInk(colour, box, outsideChanged);
        // Guards against a pass with nothing drawn, since an empty frame would also leave the
        // outside unchanged.
        EXPECT_GT(ink.inColour, 50);
        EXPECT_FALSE(outsideChanged);
        // Edges are blended with the black background, so they are darker, never another hue.
        EXPECT_GE(ink.changed, ink.inColour);
    }
    // Two frames in two colours leave a single run, because the colour is applied when drawing and
    // is not part of what the cache looks up.
    EXPECT_EQ(driver->TextCache().RunCount(), 1u);
}

TEST_F(TextTest, LongerTextInksMorePixels) {
    bool outsideChanged = false;
    const SDL_Rect everything{0, 0, WIDTH, HEIGHT};
    DrawFrame("AB", {0.0f, 0.0f}, Color{});
    const int shortInk = CountInk({255, 255, 255, 255}, everything, outsideChanged).changed;
    DrawFrame("ABABAB", {0.0f, 0.0f}, Color{});
    const int longInk = CountInk({255, 255, 255, 255}, everything, outsideChanged).changed;
    EXPECT_GT(shortInk, 0);
    // Three times the letters should give about three times the ink; asking for more than twice
    // leaves room for overlap at the glyph edges.
    EXPECT_GT(longInk, 2 * shortInk);
}

TEST_F(TextTest, TextOpacityBlends) {
    DrawFrame("IIII", {0.0f, 0.0f}, Color::FromBytes(255, 255, 255, 0.5f));
    int brightest = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // The brightest pixel is one the stroke covers fully, so it shows the opacity alone;
            // edge pixels are dimmed by smoothing as well.
            brightest = std::max(brightest, static_cast<int>(PixelAt(driver->OffscreenSurface(), x, y).r));
        }
    }
    // White at half opacity over black is 255 * 0.5, about 128.
    EXPECT_NEAR(brightest, 128, 4);
}

TEST_F(TextTest, BoldIsADifferentFontAndSameKeyIsTheSameHandle) {
    const FontInfo again = driver->LoadFont(TEST_FONT, FONT_PIXELS, FontStyle::Regular);
    const FontInfo bold = driver->LoadFont(TEST_FONT, FONT_PIXELS, FontStyle::Bold);
    EXPECT_EQ(again.handle, font.handle);
    ASSERT_TRUE(bold.handle.IsValid());
    EXPECT_NE(bold.handle, font.handle);

    // Heavier strokes: more ink for the same text.
    bool outsideChanged = false;
    const SDL_Rect everything{0, 0, WIDTH, HEIGHT};
    DrawFrame("Pellmara", {0.0f, 0.0f}, Color{});
    // Takes the solid pixels, not all changed ones, so that soft edges do not blur the difference
    // in stroke weight.
    const int regularInk = CountInk({255, 255, 255, 255}, everything, outsideChanged).inColour;
    // Drawn by hand because DrawFrame is tied to the fixture's regular font.
    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    driver->DrawText({bold.handle, "Pellmara", {0.0f, 0.0f}, Color{}});
    driver->EndFrame();
    const int boldInk = CountInk({255, 255, 255, 255}, everything, outsideChanged).inColour;
    // The margin is a tenth: 500 regular pixels would require more than 550 bold ones.
    EXPECT_GT(boldInk, regularInk + regularInk / 10);
}

TEST_F(TextTest, MissingFontGivesAnInvalidHandleAndDrawsNothing) {
    LogCapture log;
    const FontInfo missing = driver->LoadFont("/no/such/font.ttf", 20, FontStyle::Regular);
    EXPECT_FALSE(missing.handle.IsValid());
    EXPECT_TRUE(log.Contains("/no/such/font.ttf"));
    // The file exists, so here the size of zero alone makes the load fail.
    EXPECT_FALSE(driver->LoadFont(TEST_FONT, 0, FontStyle::Regular).handle.IsValid());

    driver->BeginFrame(Color::FromBytes(0, 0, 0));
    driver->DrawText({missing.handle, "Pellmara", {0.0f, 0.0f}, Color{}});
    // A valid font with empty text is the other way to have nothing to draw; both calls share one
    // frame that must stay black.
    driver->DrawText({font.handle, "", {0.0f, 0.0f}, Color{}});
    driver->EndFrame();
    bool outsideChanged = true;
    EXPECT_EQ(CountInk({255, 255, 255, 255}, {0, 0, WIDTH, HEIGHT}, outsideChanged).changed, 0);
}

// The cache on its own, with small bounds.
class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // SDL has to be running before the window is opened and the font loaded, so this order is
        // fixed.
        library = SdlLibrary::Start(false, error);
        ASSERT_NE(library, nullptr) << error;
        window = SdlWindow::OpenOffscreen({64, 64}, error);
        ASSERT_NE(window, nullptr) << error;
        font = fonts.Load(TEST_FONT, 16, FontStyle::Regular).handle;
        ASSERT_TRUE(font.IsValid());
    }

    // Members are destroyed in reverse order: the fonts go first, then the window with its
    // renderer, and the library last. Moving the library down would shut SDL down under the
    // others.
    std::unique_ptr<SdlLibrary> library;
    std::unique_ptr<SdlWindow> window;
    SdlFonts fonts;
    FontHandle font;
};

TEST_F(TextCacheTest, KeepsTheMostRecentlyDrawnRunsWithinItsCount) {
    // Room for three runs and about a million pixels, so only the count can force a run out here.
    SdlTextCache cache(window->Renderer(), fonts, {3, 1u << 20});
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_NE(cache.Get(font, text), nullptr);
    }
    // The order of use was one, two, three and is now two, three, one. Adding "four" therefore
    // drops "two", although "one" was rendered earlier.
    ASSERT_NE(cache.Get(font, "one"), nullptr);  // now the most recent
    ASSERT_NE(cache.Get(font, "four"), nullptr);
    EXPECT_EQ(cache.RunCount(), 3u);
    EXPECT_TRUE(cache.Contains(font, "one"));
    EXPECT_FALSE(cache.Contains(font, "two"));
    EXPECT_TRUE(cache.Contains(font, "three"));
    EXPECT_TRUE(cache.Contains(font, "four"));
    // A dropped run renders again on demand.
    const SdlTextCache::Run* two = cache.Get(font, "two");
    ASSERT_NE(two, nullptr);
    EXPECT_GT(two->size.width, 0);
    EXPECT_EQ(cache.RunCount(), 3u);
}

TEST_F(TextCacheTest, StaysWithinItsPixelBudgetButKeepsTheNewestRun) {
    // Twenty runs never reach the count of 100, which leaves the pixel budget to decide.
    const SdlTextCache::Limits limits{100, 2000};
    SdlTextCache cache(window->Renderer(), fonts, limits);
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(cache.Get(font, "run number " + std::to_string(i)), nullptr);
        // The second half allows a single run to exceed the budget, since the run just asked for
        // must be returned.
        EXPECT_TRUE(cache.PixelCount() <= limits.maxPixels || cache.RunCount() == 1);
    }
    EXPECT_TRUE(cache.Contains(font, "run number 19"));
    EXPECT_FALSE(cache.Contains(font, "run number 0"));

    const std::string wide(200, 'W');  // alone over the budget
    ASSERT_NE(cache.Get(font, wide), nullptr);
    // The wide run pushes out all the others and still stays, as dropping it too would leave Get
    // with nothing to return.
    EXPECT_EQ(cache.RunCount(), 1u);
    EXPECT_TRUE(cache.Contains(font, wide));
}

TEST_F(TextCacheTest, SameTextInAnotherFontIsAnotherRun) {
    const FontHandle bigger = fonts.Load(TEST_FONT, 24, FontStyle::Regular).handle;
    SdlTextCache cache(window->Renderer(), fonts);
    const SdlTextCache::Run* small = cache.Get(font, "Seven");
    // Must not drop the first run: the pointer to it is read again below.
    const SdlTextCache::Run* large = cache.Get(bigger, "Seven");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(cache.RunCount(), 2u);
    EXPECT_GT(large->size.height, small->size.height);
    // Neither empty text nor an invalid font has a run, and callers get null for both.
    EXPECT_EQ(cache.Get(font, ""), nullptr);
    EXPECT_EQ(cache.Get(FontHandle{}, "Seven"), nullptr);
}

// A resized window asks for a new pixel size every frame: only the most
// recently used fonts stay open, a closed one opens again when used, and the
// text rendered in it goes with it.
TEST_F(TextCacheTest, OnlyTheMostRecentlyUsedFontsStayOpenAndTheirTextGoesWithThem) {
    // Declared before the cache, which refers to it, so that the cache is destroyed first.
    SdlFonts bounded(3);
    SdlTextCache cache(window->Renderer(), bounded);
    // Links the two: the cache learns through this handler that a font was closed and gives up the
    // runs rendered in it.
    bounded.SetClosedHandler([&cache](FontHandle closed) { cache.DropFont(closed); });
    std::vector<FontInfo> sizes;
    // Loads 50 sizes, 10 to 59, into room for three, so the early ones are closed long before the
    // loop ends.
    for (int pixels = 10; pixels < 60; ++pixels) {
        sizes.push_back(bounded.Load(TEST_FONT, pixels, FontStyle::Regular));
        ASSERT_TRUE(sizes.back().handle.IsValid());
        ASSERT_NE(cache.Get(sizes.back().handle, "Seven"), nullptr);
        EXPECT_LE(bounded.OpenCount(), 3u);
        // Each font renders one text, so the runs can number no more than the open fonts if
        // closing drops them.
        EXPECT_LE(cache.RunCount(), 3u);
    }
    const FontInfo& first = sizes.front();
    // Closing does not retire the handle: it can still be asked about, and below it is used again.
    EXPECT_FALSE(bounded.IsOpen(first.handle));
    EXPECT_FALSE(cache.Contains(first.handle, "Seven"));
    EXPECT_TRUE(bounded.IsOpen(sizes.back().handle));
    EXPECT_TRUE(cache.Contains(sizes.back().handle, "Seven"));

    // The first size again: the same handle and measures, open once more.
    const FontInfo again = bounded.Load(TEST_FONT, 10, FontStyle::Regular);
    EXPECT_EQ(again.handle, first.handle);
    EXPECT_EQ(again.lineHeight, first.lineHeight);
    // Measured after the reopening, to be compared with a second measure once the text has been
    // rendered again.
    const PixelPoint measured = bounded.Measure(first.handle, "Seven");
    EXPECT_GT(measured.x, 0.0f);
    EXPECT_TRUE(bounded.IsOpen(first.handle));
    // Reopening counts towards the limit as well, so another font has to make room.
    EXPECT_LE(bounded.OpenCount(), 3u);
    ASSERT_NE(cache.Get(first.handle, "Seven"), nullptr);
    EXPECT_EQ(bounded.Measure(first.handle, "Seven").x, measured.x);
}

}  // namespace
}  // namespace platform::testing
