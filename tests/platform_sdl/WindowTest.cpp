// A real SDL window on the dummy video driver: what a window adds to the
// offscreen driver (software fallback, resizing, text input, clipboard).

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/sdl/SdlFrameTarget.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/common/LogCapture.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = CreateDummyWindow(320, 200);
        ASSERT_NE(driver, nullptr);
    }

    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> events;
        driver->PollEvents(events);
        return events;
    }

    std::unique_ptr<SdlDriver> driver;
};

TEST_F(WindowTest, OpensTitledOnTheSoftwareRendererWhenThereIsNoGpu) {
    ASSERT_NE(driver->Window(), nullptr);
    EXPECT_FALSE(driver->IsOffscreen());
    EXPECT_TRUE(driver->IsSoftwareRenderer());
    EXPECT_STREQ(SDL_GetWindowTitle(driver->Window()), "Pellmara");
    EXPECT_EQ(driver->GetDrawableSize(), (PixelSize{320, 200}));
    EXPECT_GT(driver->GetDisplayDpi(), 0.0f);
}

// F11 is the window's: it goes full screen and back, and the game hears no key.
TEST_F(WindowTest, F11TurnsTheWindowFullScreenAndBack) {
    const auto pressF11 = [this](Uint8 repeat) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_F11;
        key.key.keysym.sym = SDLK_F11;
        key.key.repeat = repeat;
        EXPECT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
        for (const InputEvent& event : Poll()) {
            EXPECT_NE(event.type, InputEventType::GameKey);
        }
        return (SDL_GetWindowFlags(driver->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    };
    Poll();
    EXPECT_TRUE(pressF11(0));
    EXPECT_TRUE(pressF11(1)) << "a held key turns it once";
    EXPECT_FALSE(pressF11(0));
}

TEST_F(WindowTest, ResizeIsReportedAndTheNextFrameHasTheNewSize) {
    driver->BeginFrame(Color{});
    driver->EndFrame();
    Poll();
    SDL_SetWindowSize(driver->Window(), 400, 240);
    bool resized = false;
    for (const InputEvent& event : Poll()) {
        resized = resized || event.type == InputEventType::Resized;
    }
    EXPECT_TRUE(resized);
    EXPECT_EQ(driver->GetDrawableSize(), (PixelSize{400, 240}));

    driver->BeginFrame(Color::FromBytes(0, 255, 0));
    driver->EndFrame();
    const SurfacePtr frame = driver->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, 400);
    EXPECT_EQ(frame->h, 240);
    EXPECT_TRUE(Near(PixelAt(frame.get(), 399, 239), {0, 255, 0, 255}, 0));
}

TEST_F(WindowTest, TypedTextArrivesOnlyWhileTextInputIsOn) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "Ö7", sizeof typed.text.text);

    SDL_PushEvent(&typed);
    EXPECT_TRUE(Poll().empty());

    driver->StartTextInput();
    SDL_PushEvent(&typed);
    const auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEventType::TextInput);
    EXPECT_EQ(events[0].text, "Ö7");

    driver->StopTextInput();
    SDL_PushEvent(&typed);
    EXPECT_TRUE(Poll().empty());
}

TEST_F(WindowTest, ClipboardTakesTheText) {
    ASSERT_TRUE(driver->SetClipboardText("Seven of hearts opens"));
    const SdlTextPtr text{SDL_GetClipboardText()};
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "Seven of hearts opens");

    const auto offscreen = CreateOffscreen(10, 10);
    ASSERT_NE(offscreen, nullptr);
    EXPECT_FALSE(offscreen->SetClipboardText("no video, no clipboard"));
}

// The loop draws only when something changed; a window another one covered
// has lost its picture, so the system's expose event must bring a new frame.
TEST_F(WindowTest, AnExposedWindowIsDrawnAgain) {
    TempFolder data;
    ApplicationOptions options;
    options.dataFolder = data.Path();
    const Uint32 windowId = SDL_GetWindowID(driver->Window());
    Application app(std::move(driver), options);
    app.RunFrame();
    app.RunFrame();
    const std::uint64_t drawn = app.RenderedFrames();
    ASSERT_GE(drawn, 1u);
    app.RunFrame();
    ASSERT_EQ(app.RenderedFrames(), drawn);  // idle: nothing is drawn

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = windowId;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
    app.RunFrame();
    EXPECT_EQ(app.RenderedFrames(), drawn + 1);
    app.RunFrame();
    EXPECT_EQ(app.RenderedFrames(), drawn + 1);
}

TEST(SdlDriverCreateTest, FailsWithATextToShowInsteadOfThrowing) {
    std::string error;
    EXPECT_EQ(SdlDriver::Create(SdlDriverOptions::Offscreen(0, 10), error), nullptr);
    EXPECT_NE(error.find("0 x 10"), std::string::npos) << error;

    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    error.clear();
    SdlDriverOptions options;
    options.hiddenWindow = true;
    options.audio = false;
    EXPECT_EQ(SdlDriver::Create(options, error), nullptr);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(error.find("SDL could not start"), std::string::npos) << error;

    // Nothing was left half started: a driver still comes up afterwards.
    EXPECT_NE(CreateOffscreen(8, 8), nullptr);
}

// Frames are drawn into one texture the size of the display, whatever the
// window's size: GPU renderers keep every texture size they drew into alive,
// so a texture per window size would grow memory with every resize.
// The driver's lines keep the title they were known by.
TEST(SdlDriverCreateTest, ItsStartLineKeepsItsTitle) {
    Game::Testing::LogCapture capture;
    const auto driver = CreateOffscreen(64, 64);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(capture.Contains("[SdlBackend]\nrenderer "));
}

TEST(FrameTargetTest, OneTextureServesEveryWindowSizeThatFitsTheDisplay) {
    std::string error;
    const auto library = SdlLibrary::Start(false, error);
    ASSERT_NE(library, nullptr) << error;
    const auto window = SdlWindow::OpenOffscreen({64, 64}, error);
    ASSERT_NE(window, nullptr) << error;
    SDL_Renderer* renderer = window->Renderer();
    const PixelSize display{640, 480};

    SdlFrameTarget target;
    const struct {
        PixelSize window;
        PixelSize capacity;
    } frames[] = {
        {{300, 200}, display},    {{640, 480}, display},
        {{120, 90}, display},     {{800, 300}, {800, 480}},  // wider than the display: grown once
        {{500, 400}, {800, 480}},
    };
    Uint8 shade = 0;
    for (const auto& frame : frames) {
        SCOPED_TRACE(std::to_string(frame.window.width) + "x" + std::to_string(frame.window.height));
        ASSERT_TRUE(target.Bind(renderer, frame.window, display));
        EXPECT_EQ(target.Capacity(), frame.capacity);
        shade = static_cast<Uint8>(shade + 40);
        SDL_SetRenderDrawColor(renderer, shade, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SurfacePtr drawn = target.Read(renderer);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->w, frame.window.width);
        EXPECT_EQ(drawn->h, frame.window.height);
        EXPECT_TRUE(Near(PixelAt(drawn.get(), frame.window.width - 1, frame.window.height - 1),
                         {shade, 0, 0, 255}, 0));
        SDL_SetRenderTarget(renderer, nullptr);
    }
}

}  // namespace
}  // namespace platform::testing
