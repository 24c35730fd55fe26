// The in-game menu of a web-browser build: no feedback mail, no vibration or
// reminder switches, and no gap where they were.
#include <gtest/gtest.h>

#include "platform/elements/Element.h"
#include "platform/widgets/Text.h"
#include "tests/shell/AppFixture.h"

namespace {

class WebMenuTest : public ShellTesting::TableAppFixture {
protected:
    float HeightOf(const char* name) { return app.Find(name)->Position().y; }

    // An edge of an element as drawn, in the scene's units (y up).
    float Top(const std::string& name) { return Edge(name, 0.5f); }
    float Bottom(const std::string& name) { return Edge(name, -0.5f); }
    float Edge(const std::string& name, float side) {
        const platform::Element* element = app.Find(name);
        if (element == nullptr) {
            ADD_FAILURE() << "no " << name;
            return 0.0f;
        }
        return element->WorldTransform().Apply({0.0f, element->Size().y * side}).y;
    }
    // A part of the menu's panel.
    static constexpr const char* PANEL = "PlayingScene/PlayingBackMenuDialog/Panel";
    static std::string OnPanel(const std::string& part) { return std::string(PANEL) + "/" + part; }

    // The upright menu's spaces a player sees, built as a page builds it or not.
    struct Spaces {
        float underSwitches = 0.0f;  // the last switch to the speed's title
        float underButtons = 0.0f;   // the bottom buttons to the panel's edge
        float overTitle = 0.0f;      // the panel's edge to its title
    };
    Spaces UprightMenu(bool webBuild) {
        app.App().Device().webBuild = webBuild;
        Load("PlayingScene");
        app.Resize({720, 1280});
        app.PressBack();
        app.RunFrames(2);
        EXPECT_TRUE(Shown("PlayingBackMenuDialog"));
        return {Bottom("ToggleFourColorDeck") - Top(OnPanel("TitleGameSpeed")),
                Bottom(OnPanel("ButtonLeavePlaying")) - Bottom(PANEL),
                Top(PANEL) - Top(OnPanel("TextTitle"))};
    }
};

TEST_F(WebMenuTest, APageHidesFeedbackVibrationAndRemindersAndTheSwitchesBelowCloseRanks) {
    app.App().Device().webBuild = true;
    Load("PlayingScene");
    app.PressBack();
    app.RunFrames(2);
    ASSERT_TRUE(Shown("PlayingBackMenuDialog"));
    for (const char* name : {"ButtonFeedBack", "ToggleVibrations", "ToggleNotification"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
    for (const auto window : {platform::PixelSize{1920, 1080}, platform::PixelSize{720, 1280}}) {
        SCOPED_TRACE(window.width);
        app.Resize(window);
        app.RunFrames(2);
        // The four-colour switch sits one row below the sounds, as the sounds below the hints.
        const float row = HeightOf("ToggleShowHints") - HeightOf("ToggleSounds");
        EXPECT_GT(row, 0.0f);
        EXPECT_NEAR(HeightOf("ToggleSounds") - HeightOf("ToggleFourColorDeck"), row, 0.01f);
        EXPECT_NEAR(HeightOf("LabelFourColorDeck"), HeightOf("ToggleFourColorDeck"),
                    std::abs(HeightOf("LabelSounds") - HeightOf("ToggleSounds")) + 0.01f)
            << "its label beside it, as every row's";
    }
}

// Upright (a phone) the panel is a column: what follows the switches and the
// panel's own edge come up with them, so it looks as a desktop build's menu does.
TEST_F(WebMenuTest, UprightThePanelClosesUpUnderTheSwitchesAsAFullMenuLooks) {
    const Spaces full = UprightMenu(false);
    const Spaces page = UprightMenu(true);
    EXPECT_NEAR(page.underSwitches, full.underSwitches, 1.0f);
    EXPECT_NEAR(page.underButtons, full.underButtons, 1.0f);
    EXPECT_NEAR(page.overTitle, full.overTitle, 1.0f);
}

// With the feedback button gone its two neighbours share the row upright: each
// label keeps a margin in its button.
TEST_F(WebMenuTest, UprightTheTwoBottomButtonsGiveTheirLabelsRoom) {
    UprightMenu(true);
    for (const char* button : {"ButtonLeavePlaying", "ButtonPrivacyAndPolicy"}) {
        SCOPED_TRACE(button);
        const platform::Element* element = app.Find(OnPanel(button));
        const platform::Element* label = element ? element->FindChild("Text") : nullptr;
        ASSERT_TRUE(label != nullptr && label->GetComponent<platform::Text>() != nullptr);
        const float labelWidth = label->GetComponent<platform::Text>()->Layout().extent.x;
        EXPECT_GT(labelWidth, 0.0f);
        EXPECT_LT(labelWidth, 0.8f * element->Size().x) << "the label fills its button";
        EXPECT_LT(Top(OnPanel(button)), Bottom("ToggleFourColorDeck")) << "it stays under the switches";
    }
    const platform::Element* leave = app.Find(OnPanel("ButtonLeavePlaying"));
    const platform::Element* privacy = app.Find(OnPanel("ButtonPrivacyAndPolicy"));
    EXPECT_LT(leave->Position().x + 0.5f * leave->Size().x, privacy->Position().x - 0.5f * privacy->Size().x)
        << "the two do not overlap";
}

}  // namespace
