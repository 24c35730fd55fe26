// Every screen and dialog at every window shape a player may have, measured in
// pixels as drawn, with the game's own font: upright (a phone, 9:16 to 9:21)
// texts read at arm's length and every button is a finger's size; at any shape
// nothing lies outside the window or off its panel; and a wide window shows
// the arrangement the layouts were drawn with, also after an upright one.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/elements/Image.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/text/TextMeasurer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollArea.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"
#include "platform/widgets/Toggle.h"
#include "shell/HouseAdPresenter.h"
#include "shell/LoginScreenController.h"
#include "tests/shell/AppFixture.h"

namespace {

using platform::Element;
using platform::PixelBox;
using platform::PixelSize;

// Measures with DejaVu Sans through SDL2_ttf, as the desktop and the browser do.
class FontMeasurer final : public platform::TextMeasurer {
public:
    // The library must be running before a font is loaded. A failed start is reported here with
    // its own message.
    FontMeasurer() {
        std::string error;
        mLibrary = platform::SdlLibrary::Start(false, error);
        EXPECT_NE(mLibrary, nullptr) << error;
    }
    // Fonts are opened in whole pixel sizes, so the measured width is scaled back to the size
    // asked for. At 15.4 the font is opened at 15, and a measured 100 becomes 100 * 15.4 / 15,
    // about 102.7.
    float Width(std::string_view text, float fontSize, bool bold) const override {
        const int pixels = Pixels(fontSize);
        const platform::FontInfo font = Font(pixels, bold);
        return mFonts.Measure(font.handle, text).x * fontSize / static_cast<float>(pixels);
    }
    // Uses the regular face for bold text too, as the caller passes no style; the height is scaled
    // back like the width.
    float LineHeight(float fontSize) const override {
        const int pixels = Pixels(fontSize);
        return Font(pixels, false).lineHeight * fontSize / static_cast<float>(pixels);
    }

private:
    // Rounds to the nearest whole size, but never below 1, because both callers divide by the
    // result: 0.4 would otherwise become 0.
    static int Pixels(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }
    platform::FontInfo Font(int pixels, bool bold) const {
        // The paths are fixed, so the machine that runs the test needs these fonts installed
        // there.
        const char* path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        return mFonts.Load(path, pixels, bold ? platform::FontStyle::Bold : platform::FontStyle::Regular);
    }

    // Declared before the fonts so that it is destroyed after them; fonts must be closed while the
    // library still runs.
    std::unique_ptr<platform::SdlLibrary> mLibrary;
    // Mutable because the measuring methods are const and still load fonts through it.
    mutable platform::SdlFonts mFonts;
};

// What a window shape promises.
enum class Promise {
    Upright,  // 9:16 to 9:21: readable texts and a finger's buttons
    Between,  // 3:4 upright: all of it inside the window
    Wide,     // the layouts' own arrangement, all of it inside the window
};

// One window to test; the promise decides which checks run beyond the one that everything fits.
struct Shape {
    const char* name;
    PixelSize window;
    Promise promise;
};

// GoogleTest finds this by the argument's type and prints the name in its messages in place of the
// raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

// One screen or dialog: how it is opened, where its parts are, and how small its texts may be.
struct Screen {
    const char* name;
    // Empty for the banner and the advertisement, whose elements are asked of the presenter
    // instead.
    const char* root;                    // the element holding all of it
    // Null leaves out the comparison with the layout in a wide window.
    const char* layout;                  // the layout it comes from, for the wide arrangement
    float leastTextAt720;                // pixels in a window 720 pixels wide
    std::vector<const char*> alsoOnTop;  // parts of the scene below that belong to it (its button)
};

constexpr float BODY = 16.0f;    // a dialog's texts
constexpr float SCREEN = 14.0f;  // the home and login screens' small print
// A finger's size in a window 390 pixels wide. It grows with the width: at 720 it is 44 * 720 /
// 390, about 81 pixels.
constexpr float FINGER_AT_390 = 44.0f;

class UprightLayoutTest : public ShellTesting::TableAppFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // The stage gets only a pointer; the measurer stays a member of this fixture.
    UprightLayoutTest() { app.App().GetStage().SetMeasurer(&measurer); }
    // Runs before the measurer is destroyed and before the base class takes down the app, so the
    // stage is never left with a pointer to a dead measurer.
    ~UprightLayoutTest() override { app.App().GetStage().SetMeasurer(nullptr); }

    // Opens the screen named `name` in a window of `window`; false when it did not open.
    bool Open(const std::string& name, PixelSize window) {
        // The window gets its shape before the scene loads, and one frame lets the view take it
        // up.
        app.Resize(window);
        app.RunFrames(1);
        if (name == "Login") {
            Load("SplashScene");
            return app.AdvanceUntil([&] { return TopAs<Game::Screen::LoginScreenController>() != nullptr; },
                                    1.0);
        }
        if (name == "Name") {
            // Loaded with false, the home scene opens the name dialog by itself, so no button is
            // tapped.
            LoadHome(0, false);
            return Shown("UserNameEntryDialog");
        }
        // These six all start from the playing scene. Each branch below returns on its own, and
        // only the menu and the banner go on to the Back press.
        if (name == "Menu" || name == "RoundInfo" || name == "Banner" || name == "ScoreBoard" ||
            name == "GameEndBoard" || name == "Advertisement") {
            Load("PlayingScene");
            if (name == "RoundInfo") {
                return app.Tap("ToggleRoundInfo") && Shown("RoundInfoPanel");
            }
            if (name == "GameEndBoard") {
                // A long game's end: the winner's line, many rounds, "New Game" beside "Leave Playing".
                auto* board =
                    app.Find("PlayingScene/ScoreBoardDialog")->GetComponent<Playing::ScoreScreenHandler>();
                // The board is filled by hand, which saves playing a whole game. Twelve rounds and
                // a long first name make it as full as the layout has to bear.
                Playing::ScoreBoardDataContainer data;
                for (int round = 1; round <= 12; ++round) {
                    data.AddScore(Playing::ScoreItem(round, 10, 20, 30, 40));
                }
                board->SetUserScoresData(data, {}, false, true,
                                         {"Bartholomew Maximili", "LEFT", "TOP", "RIGHT"});
                Screens().OpenDialog(board);
                app.RunFrames(2);
                // The end button tells this board from the one shown during a game, which uses the
                // same dialog.
                return Shown("PlayingScene/ScoreBoardDialog") && Shown("ButtonEndGame");
            }
            if (name == "ScoreBoard") {
                return app.Tap("ButtonScoreBoard") &&
                       app.AdvanceUntil([&] { return Shown("PlayingScene/ScoreBoardDialog"); }, 1.0);
            }
            if (name == "Advertisement") {
                // Held by the fixture and not by this function, because RootOf asks it for its
                // element after Open has returned.
                presenter = std::make_unique<Game::HouseAdPresenter>(Services(), false);
                presenter->PresentFullScreen("scoreboardInterstitial", false, {});
                app.Advance(Game::HouseAdPresenter::CLOSE_AFTER_SECONDS + 0.1);  // its close button shows
                return presenter->FullScreen() != nullptr;
            }
            // On the playing scene Back opens the menu. The banner is then presented beside it, so
            // that the test can compare the places of both.
            app.PressBack();
            app.RunFrames(2);
            if (name == "Banner") {
                presenter = std::make_unique<Game::HouseAdPresenter>(Services(), false);
                presenter->PresentBanner("defaultBanner", false, platform::HouseAds::BannerPosition::TopRight,
                                         {});
                app.RunFrames(1);
                return presenter->BannerElement() != nullptr;
            }
            return Shown("PlayingBackMenuDialog");
        }
        LoadHome();
        // Home screen dialogs that one tap opens. The path below starts at the scene, so only the
        // home scene's own dialog counts as shown.
        const struct {
            const char* screen;
            const char* button;
            const char* dialog;
        } openers[] = {{"Help", "ButtonHelp", "HelpDialog"},
                       {"Statistics", "ButtonStatistics", "StatisticsDialog"},
                       {"GameInfo", "ButtonInfo", "GameInfoDialog"},
                       {"CustomTable", "ButtonCreateCustomTable", "CustomTableDialog"},
                       {"RateAlert", "ButtonRateUs", "SimpleAlertDialog"}};
        for (const auto& opener : openers) {
            if (name == opener.screen) {
                return app.Tap(opener.button) && Shown(std::string("MainScene/") + opener.dialog);
            }
        }
        // The record is a second page of the statistics dialog, so it takes two taps and is looked
        // for by its page.
        if (name == "StatisticsRecord") {
            return app.Tap("ButtonStatistics") && app.Tap("ButtonStatisticsPage") && Shown("PageRecord");
        }
        // The home screen needs no further step. Any other name that gets here is unknown and
        // gives false, so a mistyped entry fails and is not passed over.
        return name == "Home";
    }

    // Valid only after Open: the banner and the advertisement have no path of their own and come
    // from the presenter that Open made.
    Element* RootOf(const Screen& case_) {
        if (std::string(case_.name) == "Banner") {
            return presenter->BannerElement();
        }
        if (std::string(case_.name) == "Advertisement") {
            return presenter->FullScreen();
        }
        return app.Find(case_.root);
    }

    // Every shown part of `root` that draws or takes the pointer; with
    // `clipped`, also those inside a scroll area (which shows them only within itself).
    static std::vector<Element*> Parts(Element& root, bool clipped = false) {
        std::vector<Element*> parts;
        // A std::function so that the walk can call itself. A hidden element ends its branch,
        // while one that only groups others is not listed but its children are still visited.
        const std::function<void(Element&)> visit = [&](Element& element) {
            if (!element.IsActiveInHierarchy()) {
                return;
            }
            if (element.GetComponent<platform::Image>() || element.GetComponent<platform::Text>() ||
                element.GetComponent<platform::Button>() || element.GetComponent<platform::Toggle>() ||
                element.GetComponent<platform::TextInput>() || element.ClipsChildren()) {
                parts.push_back(&element);
            }
            // The area itself is already listed at this point; only its content is left out, since
            // that may rightly reach beyond the window.
            if (element.ClipsChildren() && !clipped) {
                return;
            }
            for (const auto& child : element.Children()) {
                visit(*child);
            }
        };
        visit(root);
        return parts;
    }

    // The pixels of a text's laid-out lines.
    PixelBox TextPixels(const Element& element, const platform::Text& text) {
        // Starts inside out so that the first corner sets all four sides. A text without runs
        // would leave it so, which is why callers check the runs first.
        PixelBox box{1e9f, 1e9f, -1e9f, -1e9f};
        const platform::Transform2D world = element.WorldTransform();
        for (const platform::TextRun& run : text.Layout().runs) {
            // Two opposite corners bound an unrotated run. Layout goes upwards, so the lower
            // corner subtracts the height: a run at (10, 5), 30 wide and 8 high, gives (10, 5) and
            // (40, -3). Taking the least and greatest of each makes the box right although pixels
            // count downwards.
            for (const Game::Vector2 corner :
                 {run.topLeft, Game::Vector2{run.topLeft.x + run.width, run.topLeft.y - run.height}}) {
                const platform::PixelPoint pixel = app.App().View().ToPixels(world.Apply(corner));
                box.left = std::min(box.left, pixel.x);
                box.right = std::max(box.right, pixel.x);
                box.top = std::min(box.top, pixel.y);
                box.bottom = std::max(box.bottom, pixel.y);
            }
        }
        return box;
    }

    float PixelFontSize(const Element& element, const platform::Text& text) {
        // Takes the size the layout settled on, then the element's scale in the scene and the
        // view's pixels per unit. A size of 24 at scale 1 in a view scaled by 0.5 is drawn at 12
        // pixels.
        return text.Layout().fontSize * element.WorldTransform().AxisScale().y * app.App().View().scale;
    }

    static bool Within(const PixelBox& inner, const PixelBox& outer) {
        // Half a pixel is allowed for rounding on each side: a left edge at -0.4 still fits a
        // window that starts at 0, one at -0.6 does not.
        constexpr float SLACK = 0.5f;
        return inner.left >= outer.left - SLACK && inner.right <= outer.right + SLACK &&
               inner.top >= outer.top - SLACK && inner.bottom <= outer.bottom + SLACK;
    }

    static std::string Describe(const PixelBox& box) {
        return "[" + std::to_string(box.left) + ", " + std::to_string(box.right) + "] x [" +
               std::to_string(box.top) + ", " + std::to_string(box.bottom) + "]";
    }

    // All of it in the window, the dialog's parts on its panel.
    void ExpectInsideTheWindow(Element& root, PixelSize window) {
        const PixelBox whole{0.0f, 0.0f, static_cast<float>(window.width), static_cast<float>(window.height)};
        // Only a direct child of the root counts as the panel. Without one, as on a full screen,
        // everything is held against the window alone.
        const Element* panelElement = root.FindChild("Panel");
        const PixelBox panel = panelElement != nullptr ? app.PixelBoundsOf(*panelElement) : whole;
        // Content of scroll areas is not among these parts; the area that clips it is, and must
        // itself fit.
        for (Element* part : Parts(root)) {
            const PixelBox box = app.PixelBoundsOf(*part);
            EXPECT_TRUE(Within(box, whole)) << part->Path() << " covers " << Describe(box);
            // Parts beside the panel, such as a backdrop behind it, need only stay within the
            // window.
            const bool onPanel = panelElement != nullptr && panelElement->IsAncestorOf(*part);
            if (onPanel) {
                EXPECT_TRUE(Within(box, panel))
                    << part->Path() << " covers " << Describe(box) << ", its panel " << Describe(panel);
            }
            // The lines are measured apart from the element's box because text can run over the
            // box that holds it.
            if (const auto* text = part->GetComponent<platform::Text>();
                text && !text->Layout().runs.empty()) {
                const PixelBox lines = TextPixels(*part, *text);
                EXPECT_TRUE(Within(lines, onPanel ? panel : whole))
                    << part->Path() << "'s text \"" << text->PlainText() << "\" covers " << Describe(lines);
            }
        }
    }

    // Texts that read and buttons a finger finds, at the window's width.
    void ExpectReadableAndTouchable(Element& root, const Screen& case_, PixelSize window) {
        const float width = static_cast<float>(window.width);
        // Both limits grow with the window's width. For a dialog text of 16 pixels at 720 this
        // asks for about 8.7 at 390 and 17.3 at 780.
        const float leastText = case_.leastTextAt720 * width / 720.0f;
        const float finger = FINGER_AT_390 * width / 390.0f;
        // Here the content of scroll areas counts too: it must be readable and large enough once
        // scrolled into view, wherever it lies now.
        std::vector<Element*> parts = Parts(root, true);
        for (const char* name : case_.alsoOnTop) {
            parts.push_back(app.Find(name));
        }
        int texts = 0;
        int targets = 0;
        for (Element* part : parts) {
            // Also catches a name in alsoOnTop that the app does not find, before it is used.
            ASSERT_NE(part, nullptr);
            if (const auto* text = part->GetComponent<platform::Text>();
                text && !text->Layout().runs.empty()) {
                ++texts;
                EXPECT_GE(PixelFontSize(*part, *text), leastText - 0.5f)
                    << part->Path() << ": \"" << text->PlainText() << "\"";
            }
            const auto* button = part->GetComponent<platform::Button>();
            const auto* toggle = part->GetComponent<platform::Toggle>();
            const auto* input = part->GetComponent<platform::TextInput>();
            // A control that takes no input is no target, so its size does not matter.
            if ((button && button->Interactable()) || (toggle && toggle->Interactable()) ||
                (input && input->Interactable())) {
                ++targets;
                const PixelBox box = app.PixelBoundsOf(*part);
                EXPECT_GE(box.Height(), finger) << part->Path() << " is " << box.Height() << " pixels high";
                EXPECT_GE(box.Width(), finger) << part->Path() << " is " << box.Width() << " pixels wide";
            }
        }
        // Without these two, a screen that opened empty would pass, as the loop would have nothing
        // to test.
        EXPECT_GT(texts, 0) << case_.name;
        EXPECT_GT(targets, 0) << case_.name;
    }

    // A wide window: every part that has an upright place stands where its layout drew it.
    void ExpectTheLayoutsOwnArrangement(Element& root, const Screen& case_) {
        // A fresh copy of the layout gives the places as drawn. Its parent is inactive, so the
        // copy stays out of sight.
        Element& scratch = app.App().SceneRoot().AddChild("Scratch");
        scratch.SetActive(false);
        Element* drawn = app.App().Layouts().Instantiate(case_.layout, scratch);
        ASSERT_NE(drawn, nullptr) << case_.layout;
        int placed = 0;
        const std::function<void(Element&, Element&)> compare = [&](Element& shown, Element& design) {
            // Only elements with an upright arrangement are compared, since these are the ones a
            // turned window moves and must put back.
            if (!design.GetProperty("portrait").empty() || !design.GetProperty("portraitSize").empty()) {
                ++placed;
                // A scroll area keeps the height and place of its content and bar up and down.
                const auto* area =
                    shown.Parent() ? shown.Parent()->GetComponent<platform::ScrollArea>() : nullptr;
                const bool scrolled = area != nullptr && (area->Content() == &shown || area->Bar() == &shown);
                // Checked for scrolled parts as well: scrolling changes only their height and
                // vertical place.
                EXPECT_FLOAT_EQ(shown.Position().x, design.Position().x) << shown.Path();
                EXPECT_FLOAT_EQ(shown.Size().x, design.Size().x) << shown.Path();
                if (!scrolled) {
                    EXPECT_FLOAT_EQ(shown.Position().y, design.Position().y) << shown.Path();
                    EXPECT_FLOAT_EQ(shown.Size().y, design.Size().y) << shown.Path();
                }
                EXPECT_FLOAT_EQ(shown.Scale(), design.Scale()) << shown.Path();
            }
            for (const auto& child : design.Children()) {
                // Pairs are found by name, level by level. A drawn child that the shown screen
                // lacks is passed over with all below it.
                if (Element* mate = shown.FindChild(child->Name())) {
                    compare(*mate, *child);
                }
            }
        };
        compare(root, *drawn);
        // Fails when no pair was compared, for instance because the names no longer match or the
        // layout has no upright places.
        EXPECT_GT(placed, 0) << case_.name << " has an upright arrangement";
        // Removed before the next screen opens, so that a search by name does not meet the copy.
        scratch.Destroy();
    }

    FontMeasurer measurer;
    std::unique_ptr<Game::HouseAdPresenter> presenter;
};

// The order matters for the login screen: it comes first, while the start-up that opens it has not
// yet run in this app.
const std::vector<Screen>& AllScreens() {
    static const std::vector<Screen> screens = {
        {"Login", "SplashScene", "SplashScene", SCREEN, {}},
        {"Home", "MainScene", "MainScene", SCREEN, {}},
        {"Help", "MainScene/HelpDialog", "HelpDialog", BODY, {}},
        {"Statistics", "MainScene/StatisticsDialog", "StatisticsDialog", BODY, {}},
        {"StatisticsRecord", "MainScene/StatisticsDialog", "StatisticsDialog", BODY, {}},
        {"GameInfo", "MainScene/GameInfoDialog", "GameInfoDialog", BODY, {}},
        {"CustomTable", "MainScene/CustomTableDialog", "CustomTableDialog", BODY, {}},
        {"RateAlert", "MainScene/SimpleAlertDialog", "SimpleAlertDialog", BODY, {}},
        {"Name", "MainScene/UserNameEntryDialog", "UserNameEntryDialog", BODY, {}},
        {"Menu", "PlayingScene/PlayingBackMenuDialog", "PlayingBackMenuDialog", BODY, {}},
        {"RoundInfo", "PlayingScene/RoundInfoPanel", nullptr, BODY, {"ToggleRoundInfo"}},
        {"ScoreBoard", "PlayingScene/ScoreBoardDialog", "ScoreBoardDialog", BODY, {}},
        {"GameEndBoard", "PlayingScene/ScoreBoardDialog", "ScoreBoardDialog", BODY, {}},
        {"Banner", "", nullptr, SCREEN, {}},
        {"Advertisement", "", nullptr, SCREEN, {}},
    };
    return screens;
}

// Walks through all screens in one app per shape. Each is opened, turned if the window is wide,
// held against the window, and then given the checks its shape promises. A screen that does not
// open ends the test for that shape.
TEST_P(UprightLayoutTest, EveryScreenFitsTheWindowReadsAndTakesAFinger) {
    const Shape shape = GetParam();
    for (const Screen& part : AllScreens()) {
        SCOPED_TRACE(part.name);
        // A wide window is first upright, as a phone turned on its side.
        const PixelSize first = shape.promise == Promise::Wide ? PixelSize{720, 1280} : shape.window;
        ASSERT_TRUE(Open(part.name, first));
        if (first.width != shape.window.width) {
            // The turn happens with the screen already open, so the upright places have been
            // applied and must be undone; two frames let the new arrangement settle.
            app.Resize(shape.window);
            app.RunFrames(2);
        }
        Element* root = RootOf(part);
        ASSERT_NE(root, nullptr);
        ExpectInsideTheWindow(*root, shape.window);
        if (std::string(part.name) == "Help") {
            // The rules are as tall as their text at this width: the last line can be scrolled to.
            const Element* rules = root->FindDescendant("Content");
            // The walk over the parts skips what a scroll area clips, so the height of the rules
            // is checked here: content shorter than its text would cut off the end.
            EXPECT_GE(rules->Size().y, rules->GetComponent<platform::Text>()->Layout().extent.y);
        }
        if (std::string(part.name) == "Banner" && shape.promise != Promise::Wide) {
            // Upright the banner sits above the menu it comes with, not over it.
            const PixelBox banner = app.PixelBoundsOf(*root);
            const PixelBox menu = app.PixelBoundsOf(*app.Find("PlayingScene/PlayingBackMenuDialog/Panel"));
            // Pixels count downwards, so a banner above the menu has its bottom at or before the
            // menu's top. Standing wholly to its right is accepted too, with half a pixel of slack
            // for both.
            EXPECT_TRUE(banner.bottom <= menu.top + 0.5f || banner.left >= menu.right - 0.5f)
                << "the banner " << Describe(banner) << ", the menu " << Describe(menu);
        }
        // The shape in between gets neither this check nor the next; for it, fitting the window is
        // enough.
        if (shape.promise == Promise::Upright) {
            ExpectReadableAndTouchable(*root, part, shape.window);
        }
        if (shape.promise == Promise::Wide && part.layout != nullptr) {
            ExpectTheLayoutsOwnArrangement(*root, part);
        }
        // Ends the banner or advertisement of this round before the next screen opens; for the
        // other screens there is nothing to release.
        presenter.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, UprightLayoutTest,
                         ::testing::Values(Shape{"NineBySixteen", {720, 1280}, Promise::Upright},
                                           Shape{"Phone", {390, 844}, Promise::Upright},
                                           Shape{"NineByNineteenAndAHalf", {780, 1690}, Promise::Upright},
                                           Shape{"NineByTwentyOne", {720, 1680}, Promise::Upright},
                                           Shape{"ThreeByFour", {768, 1024}, Promise::Between},
                                           Shape{"SixteenByNine", {1280, 720}, Promise::Wide},
                                           Shape{"TwentyOneByNine", {2560, 1080}, Promise::Wide}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             // The name becomes the end of the test's own name, so it must be
                             // unique and hold only letters, digits or underscores, which is why
                             // the ratios are written out in words.
                             return std::string(shape.param.name);
                         });

}  // namespace
