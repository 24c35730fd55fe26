// A scroll area drawn by the engine on the offscreen software renderer: its
// content shows inside the viewport and nowhere else.

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/elements/Image.h"
#include "platform/widgets/ScrollArea.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

constexpr SDL_Color RED{255, 0, 0, 255};
constexpr SDL_Color GREEN{0, 255, 0, 255};
constexpr SDL_Color BLACK{0, 0, 0, 255};

Element& Filled(Element& parent, const std::string& name, Vector2 position, Vector2 size,
                const Color& color) {
    Element& element = parent.AddChild(name);
    element.SetPosition(position);
    element.SetSize(size);
    element.AddComponent<Image>().SetColor(color);
    return element;
}

TEST(ClipRenderTest, AScrollAreaDrawsItsContentOnlyInsideItself) {
    // 192 x 108 pixels: a tenth of a pixel per layout unit, the centre at (96, 54).
    auto driver = CreateOffscreen(192, 108);
    ASSERT_NE(driver, nullptr);
    SdlDriver& sdl = *driver;
    TempFolder data;
    ApplicationOptions options;
    options.dataFolder = data.Path();
    Application app(std::move(driver), options);

    // The viewport covers pixels x 76..116, y 44..64; its red content is three
    // times as tall and starts at the viewport's top, so it reaches y 104.
    Element& viewport = app.SceneRoot().AddChild("Viewport");
    viewport.SetSize({400.0f, 200.0f});
    auto& area = viewport.AddComponent<ScrollArea>();
    ASSERT_TRUE(
        area.SetContent(&Filled(viewport, "Content", {}, {400.0f, 600.0f}, Color::FromBytes(255, 0, 0))));
    // Drawn after the viewport, outside it: the cut is lifted again.
    Filled(app.SceneRoot(), "Beside", {600.0f, -200.0f}, {200.0f, 200.0f}, Color::FromBytes(0, 255, 0));

    const auto expectAt = [&sdl](int x, int y, SDL_Color expected) {
        const SDL_Color actual = PixelAt(sdl.OffscreenSurface(), x, y);
        EXPECT_TRUE(Near(actual, expected, 0))
            << "at (" << x << ", " << y << "): " << Describe(actual) << ", expected " << Describe(expected);
    };
    app.RunFrame();
    expectAt(96, 54, RED);
    expectAt(77, 63, RED);
    expectAt(96, 65, BLACK);  // the content goes on here, below the viewport
    expectAt(96, 90, BLACK);
    expectAt(156, 74, GREEN);

    area.ScrollToEnd();  // now the content reaches up to y 4
    app.RunFrame();
    expectAt(96, 54, RED);
    expectAt(96, 43, BLACK);
    expectAt(96, 10, BLACK);
    expectAt(96, 65, BLACK);
    expectAt(156, 74, GREEN);
}

}  // namespace
}  // namespace platform::testing
