// Texts that must read against what lies under them: the custom table's round
// and level choices in both states, and the house advertisement's copy, which also keeps
// off the art's fan of cards. Contrast is the ratio of relative luminances.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/elements/Image.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/widgets/Text.h"

namespace Game {
namespace {

using platform::Color;

// The lightest colours the baker paints under these texts (tools/asset-baker):
// a dialog's body (UiArt.cpp, Panel) and the advertisement's felt (HouseAdArt.cpp).
constexpr Color PANEL_BODY = Color::FromBytes(0x25, 0x2C, 0x3C);
constexpr Color AD_FELT = Color::FromBytes(0x1E, 0x7A, 0x45);
constexpr double LEAST_CONTRAST = 4.5;

double Linear(float channel) {
    return channel <= 0.03928f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const Color& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a) + 0.05;
    const double lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

Color Over(const Color& top, const Color& below) {
    return {top.r * top.a + below.r * (1.0f - top.a), top.g * top.a + below.g * (1.0f - top.a),
            top.b * top.a + below.b * (1.0f - top.a), 1.0f};
}

Color TextColour(const platform::Element& element) {
    return element.GetComponent<platform::Text>()->GetColor();
}

TEST(ReadableTextTest, EveryRoundAndLevelChoiceReadsSelectedOrNot) {
    platform::HeadlessApp app;
    platform::Element* dialog = app.App().Layouts().Instantiate("CustomTableDialog", app.App().SceneRoot());
    ASSERT_NE(dialog, nullptr);
    for (const char* name : {"TextTitle", "TextPrompt", "TextLevelPrompt"}) {
        EXPECT_GE(Contrast(TextColour(*dialog->FindDescendant(name)), PANEL_BODY), LEAST_CONTRAST) << name;
    }
    const struct {
        const char* toggle;
        std::vector<const char*> texts;
    } choices[] = {{"ToggleRound3", {"Count", "Word"}}, {"ToggleRound4", {"Count", "Word"}},
                   {"ToggleRound5", {"Count", "Word"}}, {"ToggleLevelEasy", {"Name"}},
                   {"ToggleLevelNormal", {"Name"}},     {"ToggleLevelHard", {"Name"}}};
    for (const auto& choice : choices) {
        platform::Element* toggle = dialog->FindDescendant(choice.toggle);
        ASSERT_NE(toggle, nullptr) << choice.toggle;
        for (const char* state : {"On", "Off"}) {
            const Color fill = toggle->FindChild(state)->GetComponent<platform::Image>()->GetColor();
            const Color under = Over(fill, PANEL_BODY);
            for (const char* text : choice.texts) {
                EXPECT_GE(Contrast(TextColour(*toggle->FindChild(text)), under), LEAST_CONTRAST)
                    << choice.toggle << " " << state << " " << text;
            }
        }
    }
}

TEST(ReadableTextTest, TheAdvertisementsCopyReadsAndKeepsOffItsArt) {
    platform::HeadlessApp app;
    platform::Element* ad = app.App().Layouts().Instantiate("HouseAdInterstitial", app.App().SceneRoot());
    ASSERT_NE(ad, nullptr);
    app.RunFrames(1);
    const platform::Element* art = ad->FindChild("Art");
    const platform::Element* fan = art->FindChild("Fan");
    ASSERT_NE(fan, nullptr) << "the layout marks where the art's fan lies";
    for (const char* name : {"Title", "Body"}) {
        const platform::Element* text = art->FindChild(name);
        EXPECT_GE(Contrast(TextColour(*text), AD_FELT), LEAST_CONTRAST) << name;
        // The laid-out block, in the art's frame: inside the art, clear of the fan.
        const platform::TextLayoutResult& block = text->GetComponent<platform::Text>()->Layout();
        const float top = text->Position().y + block.extent.y / 2.0f;
        const float bottom = text->Position().y - block.extent.y / 2.0f;
        const bool clearOfFan = bottom > fan->Position().y + fan->Size().y / 2.0f ||
                                top < fan->Position().y - fan->Size().y / 2.0f;
        EXPECT_TRUE(clearOfFan) << name << " spans " << bottom << " to " << top;
        EXPECT_LE(block.extent.x, art->Size().x - 100.0f) << name;
        EXPECT_LE(top, art->Size().y / 2.0f - 40.0f) << name;
        EXPECT_GE(bottom, -art->Size().y / 2.0f + 40.0f) << name;
    }
    // The copy says what a custom table chooses: the rounds, nothing else.
    const std::string copy = art->FindChild("Body")->GetComponent<platform::Text>()->PlainText();
    EXPECT_NE(copy.find("rounds"), std::string::npos) << copy;
    EXPECT_EQ(copy.find("speed"), std::string::npos) << copy;
    EXPECT_EQ(copy.find("felt"), std::string::npos) << copy;
}

}  // namespace
}  // namespace Game
