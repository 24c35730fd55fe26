// A composed card face that spins is turned unsmoothed, which is only fit for
// motion; the application loop draws the card once more where it stops, so
// the picture left on screen is the smoothed one, and then it sleeps again.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/elements/Image.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

constexpr int FRAME = 200;
constexpr double IDLE_WAIT = 3600.0;

// An application on the offscreen software renderer showing one card whose
// face (paper and a striped ink mark) is composed into one image.
struct CardApp {
    explicit CardApp(const std::string& assets) {
        auto created = CreateOffscreen(FRAME, FRAME);
        if (created == nullptr) {
            return;
        }
        driver = created.get();
        ApplicationOptions options;
        options.assetFolder = assets;
        options.dataFolder = data.Path();
        options.maxIdleWait = IDLE_WAIT;
        app = std::make_unique<Application>(std::move(created), options);
        card = &app->SceneRoot().AddChild("Card");
        card->SetSize({960.0f, 1200.0f});  // 100 x 125 pixels
        Element& face = card->AddChild("Face");
        face.SetStretch(true);
        face.SetComposesChildren(true);
        AddImage(face, "paper.png", {0.0f, 0.0f}, {960.0f, 1200.0f}).SetStretch(true);
        AddImage(face, "ink.png", {-240.0f, 350.0f}, {320.0f, 360.0f});
    }

    Element& AddImage(Element& parent, const char* file, Game::Vector2 at, Game::Vector2 size) {
        Element& element = parent.AddChild(file);
        element.SetPosition(at);
        element.SetSize(size);
        element.AddComponent<Image>().SetSprite(app->GetResources().LoadSprite(file));
        return element;
    }

    TempFolder data;
    SdlDriver* driver = nullptr;
    std::unique_ptr<Application> app;
    Element* card = nullptr;
};

int Differing(SDL_Surface* a, SDL_Surface* b) {
    int count = 0;
    for (int y = 0; y < FRAME; ++y) {
        for (int x = 0; x < FRAME; ++x) {
            count += Near(PixelAt(a, x, y), PixelAt(b, x, y), 0) ? 0 : 1;
        }
    }
    return count;
}

class SpinningGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            WriteStripedPng(folder.File("paper.png"), 40, 50, {{250, 250, 240, 255}, {230, 230, 220, 255}}));
        ASSERT_TRUE(WriteStripedPng(folder.File("ink.png"), 12, 12,
                                    {{200, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 200, 255}}));
    }

    TempFolder folder;
};

TEST_F(SpinningGroupTest, ACardThatStopsTurningIsDrawnOnceMoreSmoothedAndThenTheLoopSleeps) {
    struct Case {
        const char* name;
        float stopDegrees;
        Game::Vector2 from;  // where the card starts; it slides to (0, 0) as it turns
    };
    const Case cases[] = {
        {"turning in place", 33.0f, {0.0f, 0.0f}},
        {"turning past a half turn", 212.5f, {0.0f, 0.0f}},
        {"turning while it slides", 71.0f, {-330.7f, 215.3f}},
    };
    constexpr int SPIN_FRAMES = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same card drawn at its last turn from rest.
        CardApp rest(folder.Path());
        ASSERT_NE(rest.app, nullptr);
        rest.card->SetRotationZ(c.stopDegrees);
        rest.app->RunFrame();
        const SurfacePtr smoothed = rest.driver->CaptureFrame();

        CardApp spun(folder.Path());
        ASSERT_NE(spun.app, nullptr);
        Application& app = *spun.app;
        for (int frame = 0; frame <= SPIN_FRAMES; ++frame) {
            const float along = static_cast<float>(frame) / SPIN_FRAMES;
            spun.card->SetPosition(c.from * (1.0f - along));
            spun.card->SetRotationZ(c.stopDegrees * along);
            app.RunFrame();
        }
        const SurfacePtr lastTurned = spun.driver->CaptureFrame();
        const auto drawn = app.RenderedFrames();
        // Nothing changes from here on, yet the loop comes back after one frame.
        EXPECT_DOUBLE_EQ(app.IdleWaitSeconds(), ApplicationOptions{}.frameInterval);
        app.RunFrame();
        EXPECT_EQ(app.RenderedFrames(), drawn + 1);
        const SurfacePtr settled = spun.driver->CaptureFrame();
        ASSERT_TRUE(smoothed && lastTurned && settled);
        EXPECT_GT(Differing(lastTurned.get(), smoothed.get()), 0);
        EXPECT_EQ(Differing(settled.get(), smoothed.get()), 0);

        // Idle again: asleep until something happens, and no frame is drawn.
        EXPECT_DOUBLE_EQ(app.IdleWaitSeconds(), IDLE_WAIT);
        for (int frame = 0; frame < 3; ++frame) {
            app.RunFrame();
        }
        EXPECT_EQ(app.RenderedFrames(), drawn + 1);
    }
}

}  // namespace
}  // namespace platform::testing
