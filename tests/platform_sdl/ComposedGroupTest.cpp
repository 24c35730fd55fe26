// A composing element (a card face) draws its parts once into an image and
// then that image: the pixels must be those of the parts drawn directly, and
// a change to a part must show at once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/elements/Element.h"
#include "platform/elements/Image.h"
#include "platform/elements/Renderer.h"
#include "platform/elements/Stage.h"
#include "platform/files/Resources.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

constexpr int FRAME = 200;

class ComposedGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            WriteStripedPng(folder.File("paper.png"), 40, 50, {{250, 250, 240, 255}, {230, 230, 220, 255}}));
        ASSERT_TRUE(WriteStripedPng(folder.File("ink.png"), 12, 12, {{200, 0, 0, 255}, {0, 0, 0, 128}}));
        driver = CreateOffscreen(FRAME, FRAME);
        ASSERT_NE(driver, nullptr);
        resources = std::make_unique<Resources>(*driver, folder.Path());
        renderer = std::make_unique<Renderer>(*driver, *resources);
        // A card: paper, a tint layer (off) and two inks, in a face that is
        // moved, scaled and turned as a whole.
        card = &stage.SceneRoot().AddChild("Card");
        card->SetSize({960.0f, 1200.0f});  // 100 x 125 pixels
        face = &card->AddChild("Face");
        face->SetStretch(true);
        AddImage(*face, "Paper", "paper.png", {0.0f, 0.0f}, {960.0f, 1200.0f}).SetStretch(true);
        tint = &AddImage(*face, "Tint", "paper.png", {0.0f, 0.0f}, {960.0f, 1200.0f});
        tint->SetStretch(true);
        tint->SetActive(false);
        AddImage(*face, "Rank", "ink.png", {-288.0f, 400.0f}, {224.0f, 256.0f});
        AddImage(*face, "Suit", "ink.png", {288.0f, -400.0f}, {224.0f, 256.0f}).SetRotationZ(180.0f);
    }

    Element& AddImage(Element& parent, const char* name, const char* file, Game::Vector2 at,
                      Game::Vector2 size) {
        Element& element = parent.AddChild(name);
        element.SetPosition(at);
        element.SetSize(size);
        element.AddComponent<Image>().SetSprite(resources->LoadSprite(file));
        return element;
    }

    SurfacePtr Render() {
        ViewMapping view = ViewMapping::Compute({FRAME, FRAME}, ViewMode::Expand);
        renderer->Render(stage, view, Color::FromBytes(0, 90, 40));
        return driver->CaptureFrame();
    }

    // How many pixels of the two frames differ by more than `tolerance`.
    static int Differing(SDL_Surface* a, SDL_Surface* b, int tolerance) {
        int count = 0;
        for (int y = 0; y < FRAME; ++y) {
            for (int x = 0; x < FRAME; ++x) {
                count += Near(PixelAt(a, x, y), PixelAt(b, x, y), tolerance) ? 0 : 1;
            }
        }
        return count;
    }

    TempFolder folder;
    std::unique_ptr<SdlDriver> driver;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<Renderer> renderer;
    Stage stage;
    Element* card = nullptr;
    Element* face = nullptr;
    Element* tint = nullptr;
};

TEST_F(ComposedGroupTest, ComposedFaceDrawsThePixelsOfItsParts) {
    struct Case {
        const char* name;
        Game::Vector2 at;
        float scale;
        float degrees;
        int allowed;  // pixels whose filtering may differ (edges of a turned card)
    };
    const Case cases[] = {
        {"on whole pixels", {-96.0f, 96.0f}, 1.0f, 0.0f, 0},
        {"scaled between pixels", {13.3f, -7.6f}, 0.85f, 0.0f, 200},
        {"turned", {0.0f, 0.0f}, 1.0f, 30.0f, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card->SetPosition(c.at);
        card->SetScale(c.scale);
        card->SetRotationZ(c.degrees);
        face->SetComposesChildren(false);
        const SurfacePtr direct = Render();
        face->SetComposesChildren(true);
        Render();  // a size that just changed is drawn from the parts until it holds
        const SurfacePtr composed = Render();
        ASSERT_NE(direct, nullptr);
        ASSERT_NE(composed, nullptr);
        EXPECT_EQ(driver->Groups().Count(), 1u);
        EXPECT_LE(Differing(direct.get(), composed.get(), 12), c.allowed);
    }
}

TEST_F(ComposedGroupTest, ChangingAPartRedrawsTheComposedFace) {
    face->SetComposesChildren(true);
    const SurfacePtr plain = Render();
    tint->GetComponent<Image>()->SetColor({1.0f, 1.0f, 0.0f, 0.6f});
    tint->SetActive(true);
    const SurfacePtr tinted = Render();
    face->SetComposesChildren(false);
    const SurfacePtr tintedDirect = Render();
    face->SetComposesChildren(true);
    tint->SetActive(false);
    const SurfacePtr plainAgain = Render();
    ASSERT_TRUE(plain && tinted && tintedDirect && plainAgain);
    EXPECT_GT(Differing(plain.get(), tinted.get(), 12), 1000);
    EXPECT_EQ(Differing(tinted.get(), tintedDirect.get(), 12), 0);
    EXPECT_EQ(Differing(plain.get(), plainAgain.get(), 0), 0);
}

}  // namespace
}  // namespace platform::testing
