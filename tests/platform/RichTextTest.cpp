/*
 * Checks text from markup to taps. RichText::Parse cuts markup into styled spans and line breaks,
 * TextLayout::Build places them as runs in a box, and the Text widget uses both to tell which link
 * lies under a point. A fixed-width measurer makes every character half the font size wide, so the
 * expected positions can be worked out by hand. Coordinates have their origin at the centre of the
 * box, with y pointing up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/elements/Stage.h"
#include "platform/text/RichText.h"
#include "platform/text/TextLayout.h"
#include "platform/widgets/Text.h"

namespace platform {
namespace {

const Color YELLOW = Color::FromBytes(255, 255, 0);

TEST(RichTextTest, TheConsentTextParsesIntoTwoLinesWithTwoYellowUnderlinedLinks) {
    const std::string markup =
        "By tapping a 'Play Now', you agree to Lorvane's <link=\"https://example.org/termsOfService\">"
        "<color=\"yellow\"><u>Terms of Service</u></color></link> and \n acknowledge our "
        "<link=\"https://example.org/privacypolicy\"><color=\"yellow\"><u>Privacy Policy</u></color></link> "
        "applies.";
    const auto spans = RichText::Parse(markup);
    // Stops the test here if the count is wrong, since the lines below index the spans directly.
    ASSERT_EQ(spans.size(), 7u);
    EXPECT_EQ(spans[0].text, "By tapping a 'Play Now', you agree to Lorvane's ");
    EXPECT_EQ(spans[0].style, TextStyle{});
    EXPECT_EQ(spans[1].text, "Terms of Service");
    // The link, colour and underline come from three nested tags and add up in one style. The
    // fields are bold, underline, colour and link.
    EXPECT_EQ(spans[1].style, (TextStyle{false, true, YELLOW, "https://example.org/termsOfService"}));
    EXPECT_EQ(spans[2].text, " and ");
    // The newline becomes a span of its own, and the spaces on both sides of it stay in the
    // neighbouring texts.
    EXPECT_TRUE(spans[3].lineBreak);
    EXPECT_EQ(spans[4].text, " acknowledge our ");
    EXPECT_EQ(spans[5].style.link, "https://example.org/privacypolicy");
    EXPECT_EQ(spans[6].text, " applies.");
    EXPECT_EQ(
        RichText::PlainText(markup),
        "By tapping a 'Play Now', you agree to Lorvane's Terms of Service and \n acknowledge our Privacy "
        "Policy applies.");
}

TEST(RichTextTest, TagsNestCloseInOrderAndAnythingElseStaysText) {
    struct Case {
        const char* markup;
        const char* plain;
        std::vector<TextStyle> styles;  // of the non-break spans, in order
    };
    const Color orange = *Color::Parse("#FF8800");
    // An expected style list of {{}} means one unstyled span: markup that is not recognised stays
    // in the text without splitting it.
    const Case cases[] = {
        {"<b>bold <u>both</u></b> none", "bold both none", {{true, false, {}, ""}, {true, true, {}, ""}, {}}},
        {"<color=#FF8800>hex</color>", "hex", {{false, false, orange, ""}}},
        {"a < b and <i>c</i>", "a < b and <i>c</i>", {{}}},
        {"<color=\"nocolour\">x</color>", "<color=\"nocolour\">x</color>", {{}}},
        {"<b>never closed", "never closed", {{true, false, {}, ""}}},
        {"stray </u> close", "stray </u> close", {{}}},
        {"one\\ntwo", "one\ntwo", {{}, {}}},
        // Values: quoted or not, with spaces around them and before the bracket.
        {"<link=\"https://x.org/a.html\" >go</link>", "go", {{false, false, {}, "https://x.org/a.html"}}},
        {"<link = 'b' >go</link>", "go", {{false, false, {}, "b"}}},
        {"<link=c >go</link>", "go", {{false, false, {}, "c"}}},
        {"<color=\"#FF8800\"  ><b >x</b ></color >", "x", {{true, false, orange, ""}}},
        {"<link=\"a > b\">go</link>", "go", {{false, false, {}, "a > b"}}},
        // Anything after the value, or an unclosed quote, is no tag of ours.
        {"<link=\"a\" b>go</link>", "<link=\"a\" b>go</link>", {{}}},
        {"<link=\"a>go</link>", "<link=\"a>go</link>", {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::PlainText(c.markup), c.plain);
        std::vector<TextStyle> styles;
        for (const TextSpan& span : RichText::Parse(c.markup)) {
            if (!span.lineBreak) {
                styles.push_back(span.style);
            }
        }
        EXPECT_EQ(styles, c.styles);
    }
}

TEST(TextLayoutTest, WrapsAtSpacesAlignsLinesAndKeepsLongWordsWhole) {
    FixedWidthMeasurer measurer;  // 20-unit font: 10 units per character, 24 per line
    TextLayoutSettings settings;
    settings.fontSize = 20.0f;
    settings.box = {100.0f, 100.0f};
    settings.horizontal = HorizontalAlign::Left;
    settings.vertical = VerticalAlign::Top;
    // The box takes 10 characters a line. "aaa bbb" is 7, and adding " ccc" would make 11, so ccc
    // wraps. The 12 letters of d are too wide for any line and run over on one of their own, which
    // leaves e for the fourth.
    const auto layout = TextLayout::Build(RichText::Parse("aaa bbb ccc dddddddddddd e"), settings, measurer);
    ASSERT_EQ(layout.lineCount, 4);
    std::vector<std::string> lines;
    for (const TextRun& run : layout.runs) {
        lines.push_back(run.text);
        // Left-aligned lines start at the box's left edge, half of 100 to the left of the centre.
        EXPECT_FLOAT_EQ(run.topLeft.x, -50.0f);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"aaa bbb", "ccc", "dddddddddddd", "e"}));
    EXPECT_FLOAT_EQ(layout.runs[0].topLeft.y, 50.0f);
    // One line height of 24 below the top edge: 50 - 24 = 26.
    EXPECT_FLOAT_EQ(layout.runs[1].topLeft.y, 26.0f);

    settings.horizontal = HorizontalAlign::Right;
    settings.vertical = VerticalAlign::Middle;
    settings.wrap = false;
    const auto single = TextLayout::Build(RichText::Parse("abc"), settings, measurer);
    ASSERT_EQ(single.runs.size(), 1u);
    // "abc" is 30 wide, so with its right end at 50 it starts at 20. Its single line of 24 is
    // centred on 0 and so has its top at 12.
    EXPECT_FLOAT_EQ(single.runs[0].topLeft.x, 20.0f);
    EXPECT_FLOAT_EQ(single.runs[0].topLeft.y, 12.0f);
}

// A line wider than its box runs out of it, shrinks to fit, or loses its end
// to an ellipsis, as the text's fit says; a cut never splits a character.
TEST(TextLayoutTest, ALineTooWideFitsItsBoxAsItsFitSays) {
    const FixedWidthMeasurer measurer;  // a character is half the font size wide
    struct Case {
        const char* name;
        const char* text;
        TextFit fit;
        float expectedFontSize;
        std::string expectedText;
    };
    const Case cases[] = {
        {"overflow runs out", "Bartholomew Maximili", TextFit::Overflow, 20.0f, "Bartholomew Maximili"},
        {"a little too wide shrinks", "Bartholomew", TextFit::Shrink, 20.0f * 100.0f / 110.0f, "Bartholomew"},
        {"much too wide shrinks, then is cut", "Bartholomew Maximili", TextFit::Shrink, 15.0f,
         "Bartholomew\u2026"},
        {"an ellipsis keeps the size", "Bartholomew Maximili", TextFit::Ellipsis, 20.0f, "Bartholom\u2026"},
        {"a cut keeps whole characters", "\u00c9l\u00e9onore-\u00c9milie", TextFit::Ellipsis, 20.0f,
         "\u00c9l\u00e9onore-\u2026"},
        {"a text that fits is left alone", "Ada", TextFit::Ellipsis, 20.0f, "Ada"},
    };
    for (const Case& c : cases) {
        TextLayoutSettings settings{20.0f, {100.0f, 40.0f}};
        settings.wrap = false;
        settings.fit = c.fit;
        const auto layout = TextLayout::Build(RichText::Parse(c.text), settings, measurer);
        std::string shown;
        for (const TextRun& run : layout.runs) {
            shown += run.text;
        }
        EXPECT_FLOAT_EQ(layout.fontSize, c.expectedFontSize) << c.name;
        EXPECT_EQ(shown, c.expectedText) << c.name;
        // Overflow is left out because its line is meant to be 200 wide in a box of 100. The small
        // allowance covers rounding in the scaled font size.
        if (c.fit != TextFit::Overflow) {
            EXPECT_LE(layout.extent.x, settings.box.x + 0.01f) << c.name;
        }
    }
}

TEST(TextTest, ReportsTheLinkUnderATapPoint) {
    Stage stage;  // measures by the fixed-width rule
    Element& element = stage.SceneRoot().AddChild("Consent");
    // The element is centred at x 100 and 400 wide, so its left edge lies at 100 - 200 = -100. The
    // points below are written as that edge plus an offset into the line.
    element.SetPosition({100.0f, 0.0f});
    element.SetSize({400.0f, 48.0f});
    Text& text = element.AddComponent<Text>();
    text.SetFontSize(20.0f);
    text.SetAlignment(HorizontalAlign::Left, VerticalAlign::Top);
    text.SetText("Go <link=\"a\">here</link> or\n<link=\"b\">there</link>");
    // Line 1 runs from y 24 down to 0, line 2 from 0 to -24; x starts at -100.
    struct Case {
        Vector2 point;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {{100.0f - 200.0f + 50.0f, 12.0f}, "a"},           // inside "here" (characters 3 to 6)
        {{100.0f - 200.0f + 10.0f, 12.0f}, std::nullopt},  // on "Go"
        {{100.0f - 200.0f + 20.0f, -12.0f}, "b"},          // "there" on line 2
        {{100.0f - 200.0f + 50.0f, -12.0f}, "b"},
        {{100.0f - 200.0f + 60.0f, -12.0f}, std::nullopt},  // past "there"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text.LinkAt(c.point), c.link) << c.point.x << "," << c.point.y;
    }

    std::vector<std::string> tapped;
    text.AddLinkListener([&tapped](const std::string& id) { tapped.push_back(id); });
    // The first tap is at offset 50, on "here"; the second is at offset 10, on "Go", and must not
    // reach the listener.
    text.OnTap({{-50.0f, 12.0f}, {}, {}, 0.0});
    text.OnTap({{-90.0f, 12.0f}, {}, {}, 0.0});
    EXPECT_EQ(tapped, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(text.ReceivesPointer());
    // Whether the text takes pointer input follows its current markup: once the links are gone it
    // stops, even though a listener is still attached.
    text.SetText("no links");
    EXPECT_FALSE(text.ReceivesPointer());
}

}  // namespace
}  // namespace platform
