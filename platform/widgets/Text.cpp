/*
 * Turns a tagged or literal string into spans, lays them out in the element's box and draws the
 * resulting runs. The work is lazy and has two cached stages: setters only clear flags,
 * ParseSpans() rebuilds the spans, and Layout() rebuilds the lines. Drawing and link lookup both
 * go through Layout(), so a tap is tested against the same runs that are drawn.
 */
#include "platform/widgets/Text.h"

#include <algorithm>
#include <cmath>

#include "common/core/MyLogger.h"
#include "platform/elements/DrawContext.h"
#include "platform/elements/Element.h"
#include "platform/elements/Stage.h"
#include "platform/files/Resources.h"

namespace platform {

namespace {
// Stands in while the element is on no stage, so Layout() works there too.
const FixedWidthMeasurer DETACHED_MEASURER;
}

void Text::SetText(std::string text) {
    if (mText != text) {
        mText = std::move(text);
        // Only a new string or a switch of rich text needs new spans; the style setters leave them
        // valid and drop just the layout.
        mSpansValid = false;
        Invalidate();
    }
}

std::string Text::PlainText() const {
    return mRichText ? RichText::PlainText(mText) : mText;
}

void Text::SetRichTextEnabled(bool enabled) {
    if (mRichText != enabled) {
        mRichText = enabled;
        mSpansValid = false;
        Invalidate();
    }
}

void Text::SetFontSize(float size) {
    if (mSettings.fontSize != size) {
        mSettings.fontSize = size;
        Invalidate();
    }
}

void Text::SetBold(bool bold) {
    if (mSettings.bold != bold) {
        mSettings.bold = bold;
        Invalidate();
    }
}

void Text::SetWrap(bool wrap) {
    if (mSettings.wrap != wrap) {
        mSettings.wrap = wrap;
        Invalidate();
    }
}

void Text::SetFit(TextFit fit) {
    if (mSettings.fit != fit) {
        mSettings.fit = fit;
        Invalidate();
    }
}

void Text::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    mSettings.horizontal = horizontal;
    mSettings.vertical = vertical;
    Invalidate();
}

void Text::SetColor(const Color& color) {
    if (!(mColor == color)) {
        // Colour doesn't affect widths, so the layout is kept and only a redraw is asked for.
        mColor = color;
        MarkChanged();
    }
}

void Text::Invalidate() {
    mLayoutValid = false;
    MarkChanged();
}

void Text::ParseSpans() const {
    if (!mSpansValid) {
        mSpans = mRichText ? RichText::Parse(mText) : RichText::Literal(mText);
        mHasLinks = std::any_of(mSpans.begin(), mSpans.end(),
                                [](const TextSpan& s) { return !s.style.link.empty(); });
        mSpansValid = true;
        // The old layout was built from the old spans, so it must go with them.
        mLayoutValid = false;
    }
}

const TextLayoutResult& Text::Layout() const {
    ParseSpans();
    const Stage* stage = Owner().GetStage();
    const TextMeasurer& measurer = stage != nullptr ? stage->Measurer() : DETACHED_MEASURER;
    TextLayoutSettings settings = mSettings;
    // The box is read from the element at each call and compared below, so a resize leads to a new
    // layout without anyone calling Invalidate().
    settings.box = Owner().Size();
    // The measurer is compared by address: joining or leaving a stage changes it, and widths from
    // the other one would no longer hold.
    if (!mLayoutValid || !(settings == mLaidOutWith) || mLaidOutBy != &measurer) {
        mLayout = TextLayout::Build(mSpans, settings, measurer);
        mLaidOutWith = settings;
        mLaidOutBy = &measurer;
        mLayoutValid = true;
    }
    return mLayout;
}

std::optional<std::string> Text::LinkAt(Game::Vector2 worldPoint) const {
    const auto local = Owner().WorldToLocal(worldPoint);
    if (!local) {
        return std::nullopt;
    }
    for (const TextRun& run : Layout().runs) {
        // Local y points up, so a run reaches down from its top left corner. One at (-50, 20), 100
        // wide and 40 high, is hit for x from -50 to 50 and y from -20 to 20, edges included.
        if (!run.style.link.empty() && local->x >= run.topLeft.x && local->x <= run.topLeft.x + run.width &&
            local->y <= run.topLeft.y && local->y >= run.topLeft.y - run.height) {
            return run.style.link;
        }
    }
    return std::nullopt;
}

void Text::AddLinkListener(std::function<void(const std::string&)> listener) {
    if (listener) {
        mLinkListeners.push_back(std::move(listener));
    }
}

void Text::RemoveAllLinkListeners() {
    mLinkListeners.clear();
}

bool Text::ReceivesPointer() const {
    ParseSpans();  // whether it has links: no need to lay it out for that
    return mHasLinks;
}

void Text::OnTap(const PointerEvent& event) {
    const auto link = LinkAt(event.position);
    if (!link) {
        return;
    }
    Game::MyLogger::Log(this, [&link] { return "Link tapped: " + *link; });
    const auto listeners = mLinkListeners;  // a listener may change the list
    for (const auto& listener : listeners) {
        listener(*link);
    }
}

void Text::Draw(DrawContext& context) const {
    const TextLayoutResult& layout = Layout();
    if (layout.runs.empty()) {
        return;
    }
    const ViewMapping& view = context.View();
    const float unitsToPixels = context.world.AxisScale().y * view.scale;
    // The font is requested at its final size on screen: 36 units at a total scale of 0.5 become
    // 18 pixels. A size that rounds to 0 draws nothing.
    const int pixelSize = static_cast<int>(std::lround(layout.fontSize * unitsToPixels));
    if (pixelSize <= 0) {
        return;
    }
    // A run after another on its line starts where the one before ends as drawn:
    // glyphs at this pixel size are not exactly the laid-out widths scaled, and
    // a space between two runs must not be eaten by the difference.
    PixelPoint next{};
    bool followsRun = false;
    for (std::size_t i = 0; i < layout.runs.size(); ++i) {
        const TextRun& run = layout.runs[i];
        const bool bold = mSettings.bold || run.style.bold;
        const FontInfo font =
            context.GetResources().GetFont(pixelSize, bold ? FontStyle::Bold : FontStyle::Regular);
        if (!font.handle.IsValid()) {
            return;
        }
        const PixelPoint topLeft = followsRun ? next : view.ToPixels(context.world.Apply(run.topLeft));
        // Runs count as one line when their y is exactly equal.
        const bool lineGoesOn = i + 1 < layout.runs.size() && layout.runs[i + 1].topLeft.y == run.topLeft.y;
        // Measuring is skipped when neither a following run nor an underline needs the width.
        const float drawnWidth = lineGoesOn || run.style.underline
                                     ? context.GetDriver().MeasureText(font.handle, run.text).x
                                     : 0.0f;
        followsRun = lineGoesOn;
        if (lineGoesOn) {
            // Set before the opacity check below, so an invisible run still takes up its space and
            // the next one doesn't slide into it.
            next = PixelPoint{topLeft.x + drawnWidth, topLeft.y};
        }
        // A colour from the run's own tags wins over the text's colour.
        const Color base = run.style.color.value_or(mColor);
        const Color color = context.tint * base;
        const float alpha = color.a * context.opacity;
        if (alpha <= 0.0f) {
            continue;
        }
        const Color drawn{color.r, color.g, color.b, alpha};
        context.GetDriver().DrawText({font.handle, run.text, topLeft, drawn});
        if (run.style.underline) {
            // A sixteenth of the font size, but at least one pixel: 32 pixels give 2, and 12
            // pixels give 1 instead of 0.75.
            const float thickness = std::max(1.0f, static_cast<float>(pixelSize) / 16.0f);
            // Pixel y points down, so adding the ascent reaches the baseline and the line sits one
            // thickness under it.
            const float y = topLeft.y + font.ascent + thickness;
            context.GetDriver().FillRect({{topLeft.x, y}, {drawnWidth, thickness}, drawn});
        }
    }
}

}  // namespace platform
