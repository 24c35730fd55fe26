// A card drawn by the real SDL driver (software renderer, offscreen): the
// pixels a player would see.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/sdl/SdlDriver.h"
#include "presentation/CardArt.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/CardWidget.h"
#include "presentation/ScoreBoardUserProfileController.h"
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
        auto driver = platform::SdlDriver::Create(platform::SdlDriverOptions::Offscreen(1920, 1080), error);
        ASSERT_NE(driver, nullptr) << error;
        mDriver = driver.get();
        platform::ApplicationOptions options;
        options.dataFolder = (std::filesystem::temp_directory_path() / "pellmara-card-render").string();
        std::filesystem::create_directories(options.dataFolder);
        mApp = std::make_unique<platform::Application>(std::move(driver), options);
        mArt = std::make_unique<CardArt>(mApp->GetResources());
    }
    void TearDown() override {
        mArt.reset();
        mApp.reset();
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
        SDL_Surface* surface = mDriver->OffscreenSurface();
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

    // Relative luminance of an sRGB colour, and the contrast ratio of two of them.
    static double Luminance(const Rgb& c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    }
    static double Contrast(const Rgb& a, const Rgb& b) {
        const double la = Luminance(a), lb = Luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    // The pixel of a box (layout centre and half size) that differs most from `background`.
    Rgb InkIn(float x, float y, float halfWidth, float halfHeight, const Rgb& background) {
        Rgb best = background;
        double most = 1.0;
        for (float px = x - halfWidth; px <= x + halfWidth; px += 1.0f) {
            for (float py = y - halfHeight; py <= y + halfHeight; py += 1.0f) {
                const Rgb c = PixelAt(px, py);
                if (const double ratio = Contrast(c, background); ratio > most) {
                    most = ratio;
                    best = c;
                }
            }
        }
        return best;
    }

    // The lightest pixel of a box: the core of a white label.
    Rgb LightestIn(float x, float y, float halfWidth, float halfHeight) {
        Rgb best{0, 0, 0};
        for (float px = x - halfWidth; px <= x + halfWidth; px += 1.0f) {
            for (float py = y - halfHeight; py <= y + halfHeight; py += 1.0f) {
                if (const Rgb c = PixelAt(px, py); Luminance(c) > Luminance(best)) {
                    best = c;
                }
            }
        }
        return best;
    }

    platform::SdlDriver* mDriver = nullptr;
    std::unique_ptr<platform::Application> mApp;
    std::unique_ptr<CardArt> mArt;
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

// The hint tint lies on the paper, under the ink: the ranks and suits of a
// hinted card stay readable (WCAG 4.5:1 for ranks, 3:1 for the suit marks)
// and red stays red.
TEST_F(CardRenderTest, AHintedCardKeepsItsInkReadableAndItsSuitsApart) {
    struct Case {
        const char* card;
        float x;
    };
    const Case cases[] = {{"S-10", -600.0f}, {"H-10", -200.0f}, {"D-10", 200.0f}, {"C-10", 600.0f}};
    for (const Case& c : cases) {
        CardWidget& card = Card(c.card, c.x, 0.0f);
        card.ShowFrontPanel();
        card.SetColorFilter(Game::ColorManger::CardHintYellow);
    }
    mApp->RunFrame();
    for (const Case& c : cases) {
        const Rgb paper = PixelAt(c.x - 75.0f, 0.0f);
        EXPECT_LT(paper.b, 150) << c.card << ": the paper is tinted";
        const Rgb rank = InkIn(c.x - 66.5f, 87.0f, 20.0f, 24.0f, paper);
        const Rgb suit = InkIn(c.x - 66.5f, 39.0f, 14.0f, 14.0f, paper);
        EXPECT_GE(Contrast(rank, paper), 4.5) << c.card << " rank";
        EXPECT_GE(Contrast(suit, paper), 3.0) << c.card << " corner suit";
        if (c.card[0] == 'H' || c.card[0] == 'D') {
            EXPECT_GT(rank.r, 2 * rank.g) << c.card << ": red ink stays red, not orange";
        }
    }
}

// The four-colour deck: spades black, hearts red, diamonds blue, clubs green,
// each at least 4.5:1 on the paper.
TEST_F(CardRenderTest, TheFourColourDeckGivesEverySuitItsOwnReadableInk) {
    struct Case {
        const char* card;
        float x;
        bool (*hue)(const Rgb&);
    };
    const Case cases[] = {
        {"S-10", -600.0f, [](const Rgb& c) { return c.r < 60 && c.g < 60 && c.b < 60; }},
        {"H-10", -200.0f, [](const Rgb& c) { return c.r > 2 * c.g && c.r > 2 * c.b; }},
        {"D-10", 200.0f, [](const Rgb& c) { return c.b > 2 * c.r && c.b > c.g; }},
        {"C-10", 600.0f, [](const Rgb& c) { return c.g > 2 * c.r && c.g > c.b; }},
    };
    for (const Case& c : cases) {
        CardWidget& card = Card(c.card, c.x, 0.0f);
        card.ShowFrontPanel();
        card.UseFourColors(true);
    }
    mApp->RunFrame();
    for (const Case& c : cases) {
        const Rgb paper = PixelAt(c.x - 75.0f, 0.0f);
        const Rgb rank = InkIn(c.x - 66.5f, 87.0f, 20.0f, 24.0f, paper);
        const Rgb centre = InkIn(c.x, 0.0f, 30.0f, 30.0f, paper);
        EXPECT_TRUE(c.hue(rank)) << c.card << " rank " << rank.r << "," << rank.g << "," << rank.b;
        EXPECT_TRUE(c.hue(centre)) << c.card << " centre";
        EXPECT_GE(Contrast(rank, paper), 4.5) << c.card;
    }
}

// The score board as drawn: the white label on the gold button and the
// winner's blue on its light cell both reach 4.5:1.
TEST_F(CardRenderTest, TheBoardsButtonLabelAndWinnerBlueReadOnTheirBackgrounds) {
    platform::Element* board = mApp->Layouts().Instantiate("ScoreBoardDialog", mApp->SceneRoot());
    ASSERT_NE(board, nullptr);
    platform::Element* top = board->FindDescendant("UserPanelTop");
    auto& profile = top->AddComponent<ScoreBoardUserProfileController>();
    profile.SetPoints(15);
    profile.SetWinner(true);
    mApp->RunFrame();

    // "New Round" (gold) and "Leave Playing" (red) at (-180, -375) and (180, -375),
    // and "Close" (blue), shown here on a row of its own: the face beside the
    // label, where the gloss still lies, against the label.
    platform::Element* close = board->FindDescendant("ButtonClose");
    close->SetActive(true);
    close->SetPosition({0.0f, -200.0f});
    mApp->RunFrame();
    const std::pair<float, float> buttons[] = {{-180.0f, -375.0f}, {180.0f, -375.0f}, {0.0f, -200.0f}};
    for (const auto& [x, y] : buttons) {
        const Rgb face = PixelAt(x - 135.0f, y + 10.0f);
        const Rgb label = LightestIn(x, y, 60.0f, 14.0f);
        EXPECT_GT(label.r + label.g + label.b, 3 * 230) << x << ": the label is white";
        EXPECT_GE(Contrast(label, face), 4.5) << x;
    }

    // The winner's total at (240, 232 - 28), its cell's corner for the background.
    const Rgb cell = PixelAt(240.0f - 100.0f, 232.0f - 55.0f);
    const Rgb blue = InkIn(240.0f, 204.0f, 30.0f, 18.0f, cell);
    EXPECT_GT(blue.b, 2 * (blue.r + blue.g) / 2) << "the winner stays blue";
    EXPECT_GE(Contrast(blue, cell), 4.5);
}

}  // namespace
}  // namespace Playing
