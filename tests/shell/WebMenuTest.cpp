// The in-game menu of a web-browser build: no feedback mail, no vibration or
// reminder switches, and no gap where they were.
#include <gtest/gtest.h>

#include "platform/Element.h"
#include "tests/shell/AppFixture.h"

namespace {

class WebMenuTest : public ShellTesting::TableAppFixture {
protected:
    float HeightOf(const char* name) { return app.Find(name)->Position().y; }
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

}  // namespace
