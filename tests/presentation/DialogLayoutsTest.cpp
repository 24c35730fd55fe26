/*
 * Loads dialog templates by name through a headless application and checks each against a table. A
 * row holds the template's name, the controller its root must declare and the names of elements
 * that must exist somewhere below that root. These names tie the layouts to the code that looks
 * them up, so renaming an element means changing its row here as well.
 */
#include <gtest/gtest.h>

#include "platform/elements/Element.h"
#include "platform/headless/HeadlessApp.h"

namespace {

// The dialog templates the table scene includes must build, and carry the
// elements their controllers look for.
TEST(DialogLayouts, TemplatesBuildWithTheElementsTheirControllersNeed) {
    platform::HeadlessApp app;
    const struct {
        const char* layout;
        const char* controller;
        // Only the presence of a name is checked, not the element's kind, parent or order, so a
        // template can be rearranged freely as long as the names stay.
        std::vector<const char*> elements;
    } cases[] = {
        {"ScoreBoardDialog",
         "ScoreScreenHandler",
         {"MainHiddebleContainer", "ButtonEye", "ButtonNewRound", "ButtonEndGame", "ButtonClose",
          "ScoreItemParent", "UserPanels", "TextWinner", "TextPeek", "ImageWinBkg"}},
        {"ScoreRow",
         "",
         {"WinBkgBottomUser", "WinBkgLeftUser", "WinBkgTopUser", "WinBkgRightUser", "TextRoundNumber",
          "TextBottomUserPoints", "TextLeftUserPoints", "TextTopUserPoints", "TextRightUserPoints"}},
        {"PlayingBackMenuDialog", "PlayingBackMenuController", {"ButtonClose",
                                                                "ButtonLeavePlaying",
                                                                "ButtonFeedBack",
                                                                "ButtonPrivacyAndPolicy",
                                                                "Container_Vibrations",
                                                                "Container_Notifications",
                                                                "ToggleAutoPass",
                                                                "ToggleShowHints",
                                                                "ToggleSounds",
                                                                "ToggleVibrations",
                                                                "ToggleNotification",
                                                                "TitleGameSpeed",
                                                                "ToggleSpeedSlow",
                                                                "ToggleSpeedMedium",
                                                                "ToggleSpeedFast",
                                                                "ToggleBackgroundRed",
                                                                "ToggleBackgroundGreen",
                                                                "ToggleBackgroundBlue",
                                                                "ToggleBackgroundPurple",
                                                                "ToggleFourColorDeck"}},
    };
    for (const auto& c : cases) {
        // All rows share the checks below, so the trace is what tells which template a failure
        // belongs to.
        SCOPED_TRACE(c.layout);
        auto result = app.App().Layouts().Load(c.layout);
        // Stops the whole test, since the checks after it read the root of the loaded result. The
        // rows that follow are then not tried.
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.root->GetProperty("controller"), c.controller);
        for (const char* name : c.elements) {
            // Goes on after a missing element, so one run lists every absent name of a template.
            EXPECT_NE(result.root->FindDescendant(name), nullptr) << name;
        }
    }
}

}  // namespace
