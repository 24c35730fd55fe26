// Word spaces as a player sees them: rich text is laid out in layout units and
// drawn through SDL2_ttf at the pixel size of its scale, and every space must
// look as the font draws it, inside a stretch of one style and where the style
// changes (a colour, a link). Spaces were eaten at a small scale ("Then youpass").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/elements/Element.h"
#include "platform/elements/Renderer.h"
#include "platform/elements/Stage.h"
#include "platform/files/Resources.h"
#include "platform/text/DriverTextMeasurer.h"
#include "platform/text/RichText.h"
#include "platform/widgets/Text.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

constexpr int FRAME_WIDTH = 1600;
constexpr int FRAME_HEIGHT = 120;
constexpr float FONT_SIZE = 32.0f;  // the help's body text

class TextSpacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = CreateOffscreen(FRAME_WIDTH, FRAME_HEIGHT);
        ASSERT_NE(driver, nullptr);
        resources = std::make_unique<Resources>(*driver, folder.Path());
        renderer = std::make_unique<Renderer>(*driver, *resources);
        measurer = std::make_unique<DriverTextMeasurer>(*resources);
        stage.SetMeasurer(measurer.get());
        stage.SetCanvasSize({static_cast<float>(FRAME_WIDTH), static_cast<float>(FRAME_HEIGHT)});
        line = &stage.SceneRoot().AddChild("Line");
        line->SetSize({3000.0f, 60.0f});
        text = &line->AddComponent<Text>();
        text->SetFontSize(FONT_SIZE);
        text->SetWrap(false);
        text->SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
    }

    // Which ink each column of the frame holds: the text's white, a word's red, or none.
    enum class Ink { None, White, Red };
    std::vector<Ink> Columns() const {
        const SurfacePtr frame = driver->CaptureFrame();
        std::vector<Ink> columns;
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            Ink ink = Ink::None;
            for (int y = 0; y < FRAME_HEIGHT; ++y) {
                const SDL_Color pixel = PixelAt(frame.get(), x, y);
                if (pixel.g > 60) {  // faint anti-aliasing is no ink
                    ink = Ink::White;
                } else if (pixel.r > 60 && ink == Ink::None) {
                    ink = Ink::Red;
                }
            }
            columns.push_back(ink);
        }
        return columns;
    }

    // The widths of the blank stretches between inked columns, left to right;
    // with `atChanges`, only those between a white and a red column.
    static std::vector<int> Gaps(const std::vector<Ink>& columns, bool atChanges) {
        std::vector<int> gaps;
        Ink last = Ink::None;
        int blank = 0;
        for (const Ink ink : columns) {
            if (ink == Ink::None) {
                ++blank;
                continue;
            }
            if (last != Ink::None && blank > 0 && (!atChanges || ink != last)) {
                gaps.push_back(blank);
            }
            last = ink;
            blank = 0;
        }
        return gaps;
    }

    // The markup laid out in layout units and drawn at `scale`, from the 10th pixel.
    std::vector<Ink> Drawn(const std::string& markup, float scale) {
        text->SetText(markup);
        line->SetScale(scale);
        line->SetPosition({-FRAME_WIDTH / 2.0f + 1500.0f * scale + 10.0f, 0.0f});
        ViewMapping view;
        view.origin = {FRAME_WIDTH / 2.0f, FRAME_HEIGHT / 2.0f};
        view.canvas = stage.CanvasSize();
        view.viewport = {0, 0, FRAME_WIDTH, FRAME_HEIGHT};
        renderer->Render(stage, view, Color::FromBytes(0, 0, 0));
        return Columns();
    }

    // The plain text as the font draws it in one piece at that pixel size, from the 10th pixel.
    std::vector<Ink> InOnePiece(const std::string& plain, float scale) {
        const int pixels = static_cast<int>(std::lround(FONT_SIZE * scale));
        driver->BeginFrame(Color::FromBytes(0, 0, 0));
        driver->DrawText(
            {resources->GetFont(pixels, FontStyle::Regular).handle, plain, {10.0f, 20.0f}, Color{}});
        driver->EndFrame();
        return Columns();
    }

    TempFolder folder;
    std::unique_ptr<SdlDriver> driver;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<DriverTextMeasurer> measurer;
    Stage stage;
    Element* line = nullptr;
    Text* text = nullptr;
};

// The scales are those of the help's text in windows from a phone's 720 pixels
// wide to a desktop's full width.
constexpr float SCALES[] = {0.375f, 0.465f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f};

// A line of one style is drawn as the font draws it: the same columns of ink.
TEST_F(TextSpacingTest, ALineOfOneStyleIsDrawnAsTheFontDrawsIt) {
    const std::string plain = "Then you pass. With Auto Pass on (in the menu) the game passes for you.";
    for (const float scale : SCALES) {
        EXPECT_EQ(Gaps(Drawn(plain, scale), false), Gaps(InOnePiece(plain, scale), false))
            << "scale " << scale;
    }
}

// Where the style changes (a colour, a link), the space between the two words
// is the font's own for that pair, give or take a pixel.
TEST_F(TextSpacingTest, AChangeOfStyleKeepsTheSpaceBetweenItsWords) {
    const struct {
        const char* markup;
        std::vector<const char*> pairs;  // the words on each side of each change, in order
    } lines[] = {
        {"Then you <color=red>pass.</color> With <color=red>Auto Pass</color> on the table",
         {"you pass.", "pass. With", "With Auto", "Pass on"}},
        {"agree to the <link=\"terms\"><color=red>Terms of Service</color></link> and the rest",
         {"the Terms", "Service and"}},
    };
    for (const float scale : SCALES) {
        for (const auto& c : lines) {
            const std::vector<int> changes = Gaps(Drawn(c.markup, scale), true);
            ASSERT_EQ(changes.size(), c.pairs.size()) << c.markup << " at scale " << scale;
            for (std::size_t i = 0; i < changes.size(); ++i) {
                const std::vector<int> pair = Gaps(InOnePiece(c.pairs[i], scale), false);
                const int space = *std::max_element(pair.begin(), pair.end());
                EXPECT_NEAR(changes[i], space, 1) << "\"" << c.pairs[i] << "\" at scale " << scale;
            }
        }
    }
}

}  // namespace
}  // namespace platform::testing
