// The in-game menu as a player sees it, drawn with the real fonts at the window
// shapes the game meets: everything of it lies on its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/elements/Image.h"
#include "platform/sdl/SdlDriver.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "tests/support/TestFiles.h"

namespace {

using Game::Vector2;

// An axis-aligned box in layout units (y up).
struct Box {
    // The zeros are not an empty box: including points into a default box would keep the origin in
    // it. WorldBox therefore starts from an inverted one.
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;

    void Include(Vector2 point) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
    }
    // Edges may touch, but there is no tolerance: a part that sticks out by a fraction of a unit
    // fails.
    bool Contains(const Box& inner) const {
        return inner.left >= left && inner.right <= right && inner.bottom >= bottom && inner.top <= top;
    }
    std::string ToString() const {
        return "[" + std::to_string(left) + ", " + std::to_string(right) + "] x [" + std::to_string(bottom) +
               ", " + std::to_string(top) + "]";
    }
};

// The world box of a rectangle given in an element's own frame.
Box WorldBox(const platform::Element& element, Vector2 lowLeft, Vector2 highRight) {
    const platform::Transform2D world = element.WorldTransform();
    // Starts inside out, so the first corner sets all four sides: after (3, 4), left and right are
    // both 3, bottom and top both 4.
    Box box{1e9f, -1e9f, 1e9f, -1e9f};
    // All four corners are needed because a turned element's extremes can come from any of them,
    // not just from the two given.
    for (Vector2 corner :
         {lowLeft, highRight, Vector2{lowLeft.x, highRight.y}, Vector2{highRight.x, lowLeft.y}}) {
        box.Include(world.Apply(corner));
    }
    return box;
}

// An element's own frame has its origin in the middle: a size of 200 x 80 runs from (-100, -40) to
// (100, 40).
Box WorldBox(const platform::Element& element) {
    const Vector2 half = element.Size() * 0.5f;
    return WorldBox(element, Vector2{-half.x, -half.y}, half);
}

// What of an element is drawn: its rectangle, and the laid-out text, which may
// overflow it.
Box DrawnBox(const platform::Element& element) {
    Box box = WorldBox(element);
    if (const auto* text = element.GetComponent<platform::Text>()) {
        for (const platform::TextRun& run : text->Layout().runs) {
            // Since y points up, a run's lower edge is its top less its height. A run at (-20,
            // 15), 40 wide and 30 high, reaches from (-20, -15) to (20, 15).
            const Box runBox = WorldBox(element, {run.topLeft.x, run.topLeft.y - run.height},
                                        {run.topLeft.x + run.width, run.topLeft.y});
            box.Include({runBox.left, runBox.bottom});
            box.Include({runBox.right, runBox.top});
        }
    }
    return box;
}

// Plain containers draw nothing themselves and may be larger than the panel, so only elements with
// one of these components are measured.
bool IsShownPart(const platform::Element& element) {
    return element.GetComponent<platform::Text>() || element.GetComponent<platform::Image>() ||
           element.GetComponent<platform::Toggle>() || element.GetComponent<platform::Button>();
}

// Walks the whole tree below the element, going on through containers that are not measured
// themselves. The element passed in is not checked, only what lies under it.
void ExpectInside(const platform::Element& element, const Box& panel) {
    for (const auto& child : element.Children()) {
        if (IsShownPart(*child)) {
            const Box drawn = DrawnBox(*child);
            EXPECT_TRUE(panel.Contains(drawn))
                << child->Path() << " covers " << drawn.ToString() << ", the panel " << panel.ToString();
        }
        ExpectInside(*child, panel);
    }
}

class MenuLayoutTest : public ::testing::TestWithParam<platform::PixelSize> {};

TEST_P(MenuLayoutTest, EveryLabelAndControlLiesOnThePanel) {
    const platform::PixelSize size = GetParam();
    std::string error;
    auto driver =
        platform::SdlDriver::Create(platform::SdlDriverOptions::Offscreen(size.width, size.height), error);
    ASSERT_NE(driver, nullptr) << error;
    // Taken before the driver is moved into the application. The move hands over the pointer, not
    // the object, so this reference stays good for the capture while the application lives.
    platform::SdlDriver& sdl = *driver;
    // Declared before the application, so the folder is removed only after the application is
    // gone.
    TestSupport::TempFolder data;
    platform::ApplicationOptions options;
    options.dataFolder = data.Path();
    platform::Application app(std::move(driver), options);
    platform::Element* menu = app.Layouts().Instantiate("PlayingBackMenuDialog", app.SceneRoot());
    ASSERT_NE(menu, nullptr);
    platform::Element* panelElement = menu->FindChild("Panel");
    ASSERT_NE(panelElement, nullptr);
    const Box panel = WorldBox(*panelElement);

    // The panel is on screen, and nothing of the menu leaves it.
    const Vector2 canvas = app.GetStage().CanvasSize();
    // The canvas is centred on the origin, so one of 1280 x 720 runs from -640 to 640 and from
    // -360 to 360.
    EXPECT_TRUE((Box{-canvas.x / 2, canvas.x / 2, -canvas.y / 2, canvas.y / 2}.Contains(panel)));
    ExpectInside(*panelElement, panel);

    // Drawn, every pixel off the panel is the plain backdrop.
    app.RunFrame();
    const platform::SurfacePtr frame = sdl.CaptureFrame();
    ASSERT_NE(frame, nullptr);
    const platform::ViewMapping& view = app.View();
    // The panel's pixels, and a pixel more each way for the edges' smoothing.
    const platform::PixelPoint topLeft = view.ToPixels({panel.left, panel.top});
    const platform::PixelPoint bottomRight = view.ToPixels({panel.right, panel.bottom});
    // Rounds outward before adding the extra pixel: a left edge at 100.4 gives 99, a right edge at
    // 500.2 gives 502.
    const int left = static_cast<int>(std::floor(topLeft.x)) - 1;
    const int top = static_cast<int>(std::floor(topLeft.y)) - 1;
    const int right = static_cast<int>(std::ceil(bottomRight.x)) + 1;
    const int bottom = static_cast<int>(std::ceil(bottomRight.y)) + 1;
    // Reads a pixel in whatever format the capture has. The bytes are copied into a zeroed 32-bit
    // value, which also serves formats of fewer than four bytes, and SDL then splits it into
    // channels. Alpha is not filled in, so only red, green and blue can be compared.
    const auto pixel = [&frame](int x, int y) {
        const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * frame->format->BytesPerPixel, frame->format->BytesPerPixel);
        SDL_Color color{};
        SDL_GetRGB(value, frame->format, &color.r, &color.g, &color.b);
        return color;
    };
    // The top left pixel stands for the backdrop, which relies on the panel not reaching that
    // corner and on the backdrop being one flat colour.
    const SDL_Color backdrop = pixel(0, 0);
    // Stray pixels are counted and reported once; an expectation for each could fail up to 2.7
    // million times at 2560 x 1080.
    int stray = 0;
    for (int y = 0; y < frame->h; ++y) {
        for (int x = 0; x < frame->w; ++x) {
            const bool onPanel = x >= left && x <= right && y >= top && y <= bottom;
            const SDL_Color c = pixel(x, y);
            if (!onPanel && (c.r != backdrop.r || c.g != backdrop.g || c.b != backdrop.b)) {
                ++stray;
            }
        }
    }
    EXPECT_EQ(stray, 0) << "pixels drawn off the panel";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, MenuLayoutTest,
                         ::testing::Values(platform::PixelSize{1280, 720}, platform::PixelSize{720, 1280},
                                           platform::PixelSize{1080, 2340}, platform::PixelSize{2560, 1080}),
                         [](const ::testing::TestParamInfo<platform::PixelSize>& size) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence the "x", as in 1280x720.
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

}  // namespace
