/*
 * Checks how layout files in JSON become element trees, working on files written to a temporary
 * folder with a headless driver standing in for real images. Most tests write a file, load it by
 * name through the loader, and then inspect the resulting tree or the error text. The loader
 * remembers what it has read, so a test that rewrites a file under the same name clears the cache
 * before loading again. Other tests cover templates, the nesting limit, and the check of the whole
 * folder, both at once and spread over frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "platform/elements/Image.h"
#include "platform/elements/InputBlocker.h"
#include "platform/files/Resources.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/LogRecorder.h"
#include "platform/input/PointerHandlers.h"
#include "platform/layouts/LayoutCheck.h"
#include "platform/layouts/LayoutLoader.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollArea.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"

namespace platform {
namespace {

// The order of the members matters: resources is built from driver and assets, and loader from
// resources, so each must be declared after what it uses. Destruction runs the other way round,
// which keeps the references valid to the end.
struct LayoutLoaderTest : ::testing::Test {
    test::TempFolder assets;
    HeadlessDriver driver;
    Resources resources{driver, assets.Path()};
    LayoutLoader loader{resources};

    // Gives each test one image and one template. The image is 900 by 600, the size the Menu test
    // expects of its native-size panel. ScoreRow also appears wherever a test lists or verifies
    // the whole folder.
    void SetUp() override {
        test::WritePngHeader(assets / "UI/panel.png", 900, 600);
        Layout("ScoreRow", R"({"root": {"name": "ScoreRow", "size": [800, 60],
            "text": {"text": "0", "fontSize": 30, "align": "right"},
            "children": [{"name": "Cell", "image": {"color": "white"}}]}})");
    }
    // Writes the file only; the loader is not told. Rewriting a name that has already been loaded
    // therefore needs ClearCache before the next Load.
    void Layout(const std::string& name, const std::string& json) {
        test::WriteFile(assets / ("layouts/" + name + ".json"), json);
    }
};

TEST_F(LayoutLoaderTest, BuildsElementsGeometryComponentsAndTheirLinks) {
    Layout("Menu", R"({"comment": "the in-game menu", "root": {
        "name": "Menu", "size": [1920, 1080], "properties": {"dialogId": 5, "title": "Menu"},
        "children": [
          {"name": "Panel", "position": [10, -20], "size": [900, 600], "scale": 0.5, "rotation": [0, 0, 15],
           "opacity": 0.8, "tint": "#FF000080", "image": {"sprite": "UI/panel.png", "nativeSize": true},
           "inputBlocker": {}},
          {"name": "Speed", "toggleGroup": {}, "children": [
            {"name": "Slow", "toggle": {"group": "Speed", "onGraphic": "Check"}, "children": [{"name": "Check"}]},
            {"name": "Fast", "toggle": {"group": "Speed", "isOn": true}}]},
          {"name": "Name", "textInput": {"characterLimit": 12, "text": "Guest", "textElement": "Label"},
           "children": [{"name": "Label", "text": {"fontSize": 28}}]},
          {"name": "Close", "active": false, "button": {"interactable": false}, "pointerHandlers": {"enabled": false}}
        ]}})");
    LayoutResult result = loader.Load("Menu");
    ASSERT_TRUE(result.Ok()) << result.error;
    Element& menu = *result.root;
    // The file gives dialogId as the number 5, but properties are read back as text.
    EXPECT_EQ(menu.GetProperty("dialogId"), "5");
    EXPECT_EQ(menu.GetProperty("title"), "Menu");

    Element& panel = *menu.FindChild("Panel");
    EXPECT_EQ(panel.Position(), (Vector2{10.0f, -20.0f}));
    EXPECT_EQ(panel.Size(), (Vector2{900.0f, 600.0f}));
    EXPECT_FLOAT_EQ(panel.Scale(), 0.5f);
    EXPECT_FLOAT_EQ(panel.GetRotation().z, 15.0f);
    EXPECT_FLOAT_EQ(panel.Opacity(), 0.8f);
    // The last two digits of #FF000080 are the alpha: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(panel.Tint().a, 128.0f / 255.0f, 1e-6);
    ASSERT_NE(panel.GetComponent<Image>(), nullptr);
    EXPECT_EQ(panel.GetComponent<Image>()->GetSprite().path, "UI/panel.png");
    EXPECT_NE(panel.GetComponent<InputBlocker>(), nullptr);

    Toggle* slow = menu.Find("Speed/Slow")->GetComponent<Toggle>();
    Toggle* fast = menu.Find("Speed/Fast")->GetComponent<Toggle>();
    ASSERT_NE(slow, nullptr);
    // The toggles name their group as text, and the loader turns that name into a pointer to the
    // component on the Speed element, which is their own parent.
    EXPECT_EQ(slow->Group(), menu.FindChild("Speed")->GetComponent<ToggleGroup>());
    // Slow starts off, so its onGraphic element is hidden from the moment of loading, without any
    // change of the toggle.
    EXPECT_FALSE(menu.Find("Speed/Slow/Check")->IsActiveSelf());
    // Fast was on in the file. Switching Slow on must switch it off, which happens only if both
    // toggles really joined the same group.
    slow->SetIsOn(true);
    EXPECT_FALSE(fast->IsOn());
    EXPECT_TRUE(menu.Find("Speed/Slow/Check")->IsActiveSelf());

    TextInput* name = menu.FindChild("Name")->GetComponent<TextInput>();
    EXPECT_EQ(name->GetText(), "Guest");
    EXPECT_EQ(name->CharacterLimit(), 12u);
    // The input's starting text is also written to the Text of the element named by textElement,
    // although Label gives no text of its own.
    EXPECT_EQ(menu.Find("Name/Label")->GetComponent<Text>()->GetText(), "Guest");

    Element& close = *menu.FindChild("Close");
    // An inactive element is still built in full and can be found by name, with its components
    // attached; only its active flag differs.
    EXPECT_FALSE(close.IsActiveSelf());
    EXPECT_FALSE(close.GetComponent<Button>()->Interactable());
    EXPECT_FALSE(close.GetComponent<PointerHandlers>()->Enabled());
}

TEST_F(LayoutLoaderTest, AScrollAreaTakesItsContentAndWheelStep) {
    Layout("Board", R"({"root": {"name": "Rows", "size": [800, 200],
        "scrollArea": {"content": "List", "wheelStep": 30, "bar": "Thumb", "moreBelow": "More"},
        "children": [{"name": "List", "position": [5, 0], "size": [800, 500]},
                     {"name": "Thumb", "position": [396, 0], "size": [8, 8]}, {"name": "More"}]}})");
    LayoutResult result = loader.Load("Board");
    ASSERT_TRUE(result.Ok()) << result.error;
    auto* area = result.root->GetComponent<ScrollArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Content(), result.root->FindChild("List"));
    EXPECT_FLOAT_EQ(area->WheelStep(), 30.0f);
    // The content is 500 high in a viewport of 200, which leaves 500 - 200 = 300 to scroll.
    EXPECT_FLOAT_EQ(area->MaxOffset(), 300.0f);
    // Placed at once: the list's top at the viewport's top, its x kept.
    EXPECT_EQ(area->Content()->Position(), (Vector2{5.0f, -150.0f}));
    // And its cues: the thumb two fifths of the viewport at its top, more below.
    ASSERT_EQ(area->Bar(), result.root->FindChild("Thumb"));
    // The visible share is 200 / 500, and the same share of the 200 high viewport is 80. The
    // height of 8 in the file does not count.
    EXPECT_FLOAT_EQ(area->Bar()->Size().y, 80.0f);
    // With the list at its top, the thumb's upper edge meets the viewport's at 100, so its centre
    // lies half its height lower: 100 - 40 = 60. Its x stays as written.
    EXPECT_EQ(area->Bar()->Position(), (Vector2{396.0f, 60.0f}));
    ASSERT_EQ(area->MoreBelow(), result.root->FindChild("More"));
    EXPECT_TRUE(area->MoreBelow()->IsActiveSelf());
}

TEST_F(LayoutLoaderTest, TemplatesAreInstantiatedAndMergedWithTheElementsThatUseThem) {
    // The parent stands alone, outside any stage: Instantiate needs only an element to attach the
    // copy to.
    Element parent("List");
    Element* first = loader.Instantiate("ScoreRow", parent);
    Element* second = loader.Instantiate("ScoreRow", parent);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two uses of one template must give separate elements, so that changing one row leaves the
    // other alone.
    EXPECT_NE(first, second);
    EXPECT_EQ(parent.ChildCount(), 2u);
    EXPECT_EQ(first->Size(), (Vector2{800.0f, 60.0f}));

    // Header overrides the template's name, position and text, and adds a child. What it leaves
    // out, such as the size, the font size and the alignment, must come from ScoreRow.
    Layout("Board", R"({"root": {"name": "Board", "children": [
        {"template": "ScoreRow", "name": "Header", "position": [0, 300], "text": {"text": "Total"},
         "children": [{"name": "Extra"}]}]}})");
    LayoutResult board = loader.Load("Board");
    ASSERT_TRUE(board.Ok()) << board.error;
    Element& header = *board.root->FindChild("Header");
    EXPECT_EQ(header.Position(), (Vector2{0.0f, 300.0f}));
    EXPECT_EQ(header.Size(), (Vector2{800.0f, 60.0f}));
    const Text* text = header.GetComponent<Text>();
    // Components merge key by key: giving only the text replaces "0" and does not reset the other
    // text settings.
    EXPECT_EQ(text->GetText(), "Total");
    EXPECT_FLOAT_EQ(text->FontSize(), 30.0f);  // kept from the template
    EXPECT_EQ(text->GetHorizontalAlign(), HorizontalAlign::Right);
    // Children are joined, not replaced: the template's come first and the using element's own
    // follow.
    ASSERT_EQ(header.ChildCount(), 2u);
    EXPECT_EQ(header.Child(0).Name(), "Cell");
    EXPECT_EQ(header.Child(1).Name(), "Extra");
}

// `levels` elements, each the only child of the one before.
std::string NestedLayout(int levels) {
    std::string json = R"({"root": )";
    // Opens one element and its child list per level; the next loop closes them in the same
    // number. Two levels give an E whose only child is an E with an empty child list.
    for (int i = 0; i < levels; ++i) {
        json += R"({"name": "E", "children": [)";
    }
    for (int i = 0; i < levels; ++i) {
        json += "]}";
    }
    return json + "}";
}

// Elements are built recursively: nesting is bounded, so that no file can
// overflow the stack, and the bound is far beyond any real layout.
TEST_F(LayoutLoaderTest, NestingBeyondSixtyFourLevelsIsRefusedNotACrash) {
    // 64 is the last depth that builds and 65 the first that is refused, which pins the limit from
    // both sides. 100000 must fail with the same message, before recursion can exhaust the stack.
    const struct {
        int levels;
        bool builds;
    } cases[] = {{64, true}, {65, false}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        Layout("Deep", NestedLayout(c.levels));
        // Every case reuses the name Deep, so without this the loader could answer from the file
        // of the case before.
        loader.ClearCache();
        const LayoutResult result = loader.Load("Deep");
        EXPECT_EQ(result.Ok(), c.builds) << result.error;
        if (!c.builds) {
            // The error has to name the file and the path of elements down to the trouble, even
            // when all of them share one name.
            EXPECT_NE(result.error.find("layouts/Deep.json: E/E/E"), std::string::npos) << result.error;
            EXPECT_NE(result.error.find("nested more than 64 deep"), std::string::npos) << result.error;
        }
    }
    // A template counts with the levels of the element that uses it.
    Layout("Tall", NestedLayout(40));
    // Top and A are two levels, and the template's root takes the place of the third element. A
    // Tall of 40 levels therefore reaches 42 and builds, while one of 63 reaches 65 and is
    // refused, although it would be within the limit by itself.
    Layout("Deeper",
           R"({"root": {"name": "Top", "children": [{"name": "A", "children": [{"template": "Tall"}]}]}})");
    EXPECT_TRUE(loader.Load("Deeper").Ok());
    Layout("Tall", NestedLayout(63));
    loader.ClearCache();
    EXPECT_FALSE(loader.Load("Deeper").Ok());
}

// A check of the asset folder builds every file but keeps none of the images
// it alone loaded: the felts of scenes not yet shown stay on disk.
TEST_F(LayoutLoaderTest, VerifyingBuildsEveryFileAndKeepsOnlyTheImagesThatWereLoadedBefore) {
    test::WritePngHeader(assets / "Backgrounds/green.png", 1920, 1080);
    Layout("Felt", R"({"root": {"name": "Felt", "image": {"sprite": "Backgrounds/green.png"}}})");
    Layout("Menu", R"({"root": {"name": "Menu", "image": {"sprite": "UI/panel.png"},
        "children": [{"name": "Row", "template": "ScoreRow"}]}})");
    // Loaded before the check, so VerifyAll has to leave this image in memory, whereas green.png
    // is loaded by the check alone and has to be released.
    ASSERT_TRUE(resources.LoadSprite("UI/panel.png").IsValid());
    std::vector<std::string> failures;
    loader.SetFailureHandler([&](const std::string& error) { failures.push_back(error); });

    // Names come in alphabetical order, without folder or extension. ScoreRow is the file from
    // SetUp.
    EXPECT_EQ(loader.LayoutNames(), (std::vector<std::string>{"Felt", "Menu", "ScoreRow"}));
    EXPECT_EQ(LayoutLoader::SpritesNamedIn(assets.Path(), "Menu"), (std::vector<std::string>{"UI/panel.png"}))
        << "the file's own images, for decoding early; templates are not followed";
    // A layout that does not exist gives an empty list, not an error.
    EXPECT_TRUE(LayoutLoader::SpritesNamedIn(assets.Path(), "Nowhere").empty());
    EXPECT_TRUE(loader.VerifyAll());
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(driver.LoadedImageCount(), 1u) << "only the panel, loaded before the check";
    EXPECT_TRUE(resources.LoadSprite("Backgrounds/green.png").IsValid()) << "loads again when needed";
    EXPECT_EQ(driver.LoadedImageCount(), 2u);

    Layout("Broken", R"({"root": {"name": "Broken", "image": {"sprite": "UI/missing.png"}}})");
    // The sound files are checked again along with the new one, and the single failure shows that
    // they still pass.
    EXPECT_FALSE(loader.VerifyAll());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("layouts/Broken.json"), std::string::npos) << failures[0];
}

// At start-up the check runs one file a frame after the first frame: a broken
// file ends the program in its first frames without holding the first one back.
TEST(LayoutCheckTest, ABrokenFileEndsTheProgramAfterTheFirstFrame) {
    test::TempFolder assets;
    for (const char* name : {"A", "B", "C"}) {
        test::WriteFile(assets / (std::string("layouts/") + name + ".json"),
                        std::string(R"({"root": {"name": ")") + name + R"("}})");
    }
    // D comes last by name, so three sound files are checked before the broken one is reached.
    test::WriteFile(assets / "layouts/D.json",
                    R"({"root": {"name": "D", "image": {"sprite": "UI/gone.png"}}})");
    HeadlessOptions options;
    options.assetFolder = assets.Path();
    HeadlessApp app(options);
    // The routine runs on the persistent root and moves on with the app's frames. Frame 1 checks
    // nothing, frames 2 to 4 take A, B and C, and frame 5 takes D, which is why the runs below are
    // 1, 3 and 1 frames.
    app.App().PersistentRoot().StartRoutine(VerifyLayoutsInTurn(&app.App().Layouts()));
    app.RunFrames(1);
    EXPECT_FALSE(app.App().Failed()) << "the first frame is not the check's";
    app.RunFrames(3);
    EXPECT_FALSE(app.App().Failed()) << "A, B and C are sound, one a frame";
    app.RunFrames(1);
    EXPECT_TRUE(app.App().Failed()) << "D names an image that is not there";
    EXPECT_EQ(app.App().ExitCode(), 1);
}

TEST_F(LayoutLoaderTest, ABadFileFailsWithItsFileAndElementPathAndIsLogged) {
    // A template that uses itself. A case below refers to it, and loading must stop with an error
    // rather than go round forever.
    Layout("Loop", R"({"root": {"template": "Loop", "name": "Loop"}})");
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is searched for as a part of the error, so an entry may leave out the file and
    // path. The number 1e39 is fine as a double but beyond the largest float, about 3.4e38, and
    // the long character limit does not fit 64 bits; both must be refused before they are
    // converted.
    const Case cases[] = {
        {R"({"root": {"name": "Root", "children": [{"name": "Panel", "sise": [1, 2]}]}})",
         "layouts/Bad.json: Root/Panel: unknown key \"sise\""},
        {R"({"root": {"name": "Root", "children": [{"name": "Panel", "size": [1]}]}})",
         "layouts/Bad.json: Root/Panel: \"size\" must be an array of two numbers"},
        {R"({"root": {"name": "Root", "image": {"sprite": "UI/missing.png"}}})",
         "layouts/Bad.json: Root: image: sprite \"UI/missing.png\" cannot be loaded"},
        {R"({"root": {"name": "Root", "text": {"text": "x", "colour": "red"}}})",
         "layouts/Bad.json: Root: text: unknown key \"colour\""},
        {R"({"root": {"name": "Root", "children": [{"name": "A", "toggle": {"group": "Nope"}}]}})",
         "layouts/Bad.json: Root/A: toggle: \"group\": no element \"Nope\" with a toggleGroup"},
        // Numbers beyond float range, and a character limit no field needs.
        {R"({"root": {"name": "Root", "size": [1e39, 10]}})",
         "layouts/Bad.json: Root: \"size\" must be an array of two numbers"},
        {R"({"root": {"name": "Root", "scale": -1e300}})",
         "layouts/Bad.json: Root: \"scale\" must be a number within float range"},
        {R"({"root": {"name": "Root", "rotation": [0, 1e39, 0]}})", "\"rotation\" must be a number (z)"},
        {R"({"root": {"name": "Root", "textInput": {"characterLimit": 14444444444444444444444}}})",
         "layouts/Bad.json: Root: textInput: \"characterLimit\" must be a whole number from 0 to 10000"},
        {R"({"root": {"name": "Root", "textInput": {"characterLimit": 2.5}}})",
         "\"characterLimit\" must be a whole number"},
        {R"({"root": {"name": "Root", "tint": "mauve"}})",
         "layouts/Bad.json: Root: \"tint\": unknown colour \"mauve\""},
        {R"({"root": {"name": "Root", "children": [{"name": "A", "template": "Missing"}]}})",
         "layouts/Bad.json: Root/(unnamed): template \"Missing\": cannot read"},
        {R"({"root": {"name": "Root", "children": [{"template": "Loop"}]}})", "templates nested too deep"},
        {R"({"root": {"name": "Root", "children": [{"size": [1, 1]}]}})",
         "layouts/Bad.json: Root/(unnamed): \"name\" must be a non-empty text"},
        {R"({"root": {"name": "Root", )", "layouts/Bad.json: [json.exception.parse_error"},
        {R"({"rooot": {}})", "layouts/Bad.json: the file has no \"root\" element"},
        {R"({"root": {"name": "Root", "scrollArea": {}}})",
         "layouts/Bad.json: Root: scrollArea: \"content\" is required"},
        {R"({"root": {"name": "Root", "scrollArea": {"content": "A/B"},
            "children": [{"name": "A", "children": [{"name": "B"}]}]}})",
         "layouts/Bad.json: Root: scrollArea: \"content\": \"A/B\" is not a child of the scroll area"},
        {R"({"root": {"name": "Root", "scrollArea": {"content": "A", "bar": "A/B"},
            "children": [{"name": "A", "children": [{"name": "B"}]}]}})",
         "layouts/Bad.json: Root: scrollArea: \"bar\": \"A/B\" is not a child of the scroll area"},
        {R"({"root": {"name": "Root", "scrollArea": {"content": "A", "wheelStep": 0},
            "children": [{"name": "A"}]}})",
         "layouts/Bad.json: Root: scrollArea: \"wheelStep\" must be positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new recorder for each case, made before Load, so that a message logged by an earlier
        // case cannot satisfy this one.
        LogRecorder logs;
        Layout("Bad", c.json);
        loader.ClearCache();
        LayoutResult result = loader.Load("Bad");
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        // The log carries the same text as the result, behind a fixed prefix, so a caller that
        // ignores the result still leaves a trace.
        EXPECT_TRUE(logs.Contains("Layout failed: " + result.error));
    }
    LogRecorder logs;
    Element parent("P");
    // Instantiate has no result to carry an error: failure shows as a null pointer and in the log,
    // and the parent gets no half-built child.
    EXPECT_EQ(loader.Instantiate("NoSuchTemplate", parent), nullptr);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_TRUE(logs.Contains("layouts/NoSuchTemplate.json"));
}

}  // namespace
}  // namespace platform
