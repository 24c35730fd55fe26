/*
 * Fits a one-line message and the pill behind it to each other. The text is measured first, with
 * the stage's own measurer when the pill is on a stage, and that width plus the look's margins
 * gives the pill's width within its limits. Positions are treated as centres, which is why
 * changing a width can also mean moving an element.
 */
#include "presentation/TextPill.h"

#include <algorithm>

#include "platform/Elements.h"
#include "platform/Widgets.h"

namespace Playing {

namespace {

float MeasuredWidth(const platform::Element& pill, const platform::Text& text) {
    const platform::FixedWidthMeasurer fallback;
    const platform::TextMeasurer& measurer = pill.GetStage() != nullptr
                                                 ? pill.GetStage()->Measurer()
                                                 : static_cast<const platform::TextMeasurer&>(fallback);
    return measurer.Width(text.PlainText(), text.FontSize(), text.Bold());
}

}  // namespace

void FitPillToText(platform::Element& pill, platform::Text& text, const TextPillLook& look) {
    platform::Element& textElement = text.Owner();
    const float maxWidth = pill.Parent() != nullptr ? pill.Parent()->Size().x - 20.0f : pill.Size().x;
    // A little slack: glyph edges and rounding must not push the text to a second line.
    const float textWidth = MeasuredWidth(pill, text) + 12.0f;
    // Text measured at 100 gives 112 with the slack, and the default padding makes the pill 152.
    // std::clamp requires minWidth to be no greater than maxWidth.
    const float width = std::clamp(textWidth + look.padding + look.extraRight, look.minWidth, maxWidth);
    if (look.keepLeftEdge) {
        // Reads the old size, so it has to run before SetSize. A pill centred at 100 and 80 wide
        // has its left edge at 60; at width 152 its centre moves to 136.
        const float left = pill.Position().x - pill.Size().x / 2.0f;
        pill.SetPosition({left + width / 2.0f, pill.Position().y});
    }
    pill.SetSize({width, pill.Size().y});
    // When maxWidth cut the pill short, the text element shrinks with it and the margins stay
    // whole.
    const float shownText = std::min(textWidth, width - look.padding - look.extraRight);
    textElement.SetSize({shownText, textElement.Size().y});
    // Half the extra room, to the left, leaves all of it free on the right.
    textElement.SetPosition({-look.extraRight / 2.0f, textElement.Position().y});
}

}  // namespace Playing
