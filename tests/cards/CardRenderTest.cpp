// A card drawn by the real SDL backend (software renderer, offscreen): the
// pixels a player would see.
#include <SDL.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/CardWidget.h"
#include "rules/CardGenerator.h"
#include "settings/ColorManger.h"

namespace Playing {
namespace {

struct Rgb {
    int r, g, b;
};

class CardRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto backend =
            platform::SdlBackend::Create(platform::SdlBackendOptions::Offscreen(1920, 1080), error);
        ASSERT_NE(backend, nullptr) << error;
        mBackend = backend.get();
        platform::ApplicationOptions options;
        options.dataFolder = (std::filesystem::temp_directory_path() / "pellmara-card-render").string();
        std::filesystem::create_directories(options.dataFolder);
        mApp = std::make_unique<platform::Application>(std::move(backend), options);
        CardSpriteLoader::Install(mApp->GetResources());
    }
    void TearDown() override {
        mApp.reset();
        CardGenerator::SetArtSource({});
    }

    // A card at full size with its centre at the layout point (x, y).
    CardWidget& Card(const std::string& id, float x, float y) {
        platform::Element* element = mApp->Layouts().Instantiate(CardWidget::TEMPLATE, mApp->SceneRoot());
        auto& card = element->AddComponent<CardWidget>(mApp->GetResources());
        card.SetString(id);
        element->SetScale(1.0f);
        element->SetPosition({x, y});
        return card;
    }

    // The pixel at a layout point: the canvas is 1920 x 1080 with y up, one pixel per unit.
    Rgb PixelAt(float x, float y) {
        SDL_Surface* surface = mBackend->OffscreenSurface();
        const int px = static_cast<int>(960.0f + x);
        const int py = static_cast<int>(540.0f - y);
        Uint32 value = 0;
        SDL_LockSurface(surface);
        const auto* row = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch;
        std::memcpy(&value, row + px * surface->format->BytesPerPixel, sizeof(value));
        SDL_UnlockSurface(surface);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return {r, g, b};
    }

    platform::SdlBackend* mBackend = nullptr;
    std::unique_ptr<platform::Application> mApp;
};

TEST_F(CardRenderTest, AFaceShowsItsPaperItsRedHeartAndTheHintTint) {
    Card("H-5", -400.0f, 0.0f).ShowFrontPanel();
    CardWidget& hinted = Card("H-5", 0.0f, 0.0f);
    hinted.ShowFrontPanel();
    hinted.SetColorFilter(Game::ColorManger::CardHintYellow);
    Card("S-2", 400.0f, 0.0f);  // face down
    mApp->RunFrame();

    const Rgb paper = PixelAt(-400.0f - 75.0f, 0.0f);  // left of the centre symbol, between the corners
    EXPECT_GT(paper.r, 225);
    EXPECT_GT(paper.g, 225);
    EXPECT_GT(paper.b, 200);

    const Rgb heart = PixelAt(-400.0f, -5.0f);
    EXPECT_GT(heart.r, 150);
    EXPECT_LT(heart.g, 90);
    EXPECT_LT(heart.b, 90);

    // Yellow at 0.6 over the paper keeps red and green and takes most of the blue.
    const Rgb tinted = PixelAt(-75.0f, 0.0f);
    EXPECT_GT(tinted.r, 215);
    EXPECT_GT(tinted.g, 215);
    EXPECT_LT(tinted.b, 130);
    EXPECT_GT(tinted.b, 60);

    const Rgb back = PixelAt(400.0f - 60.0f, 30.0f);
    EXPECT_FALSE(back.r > 220 && back.g > 220 && back.b > 200) << "a face-down card shows no paper";
}

}  // namespace
}  // namespace Playing
