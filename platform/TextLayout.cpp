/*
 * Places styled spans in a box as runs of text ready to draw. Spans are split into words and
 * spaces, measured at a font size, and wrapped if asked; depending on the fit, the text is then
 * shrunk once and laid out anew, and lines still too wide are cut with an ellipsis. Finally the
 * lines are positioned around the box's centre, with y pointing up. Only the width limits the
 * text: the block may be taller than the box.
 */
#include "platform/TextLayout.h"

#include <algorithm>

namespace platform {

namespace {

struct Piece {
    std::string text;
    TextStyle style;
    float width = 0.0f;
    bool space = false;
};

using Line = std::vector<Piece>;

// Splits spans into words and single runs of spaces, each with its style.
std::vector<Line> SplitIntoLines(const std::vector<TextSpan>& spans) {
    // Starting with one line means that empty text still yields a line, and n breaks give n + 1.
    std::vector<Line> lines(1);
    for (const TextSpan& span : spans) {
        if (span.lineBreak) {
            lines.emplace_back();
            continue;
        }
        std::size_t start = 0;
        while (start < span.text.size()) {
            const bool space = span.text[start] == ' ';
            std::size_t end = start;
            while (end < span.text.size() && (span.text[end] == ' ') == space) {
                ++end;
            }
            lines.back().push_back({span.text.substr(start, end - start), span.style, 0.0f, space});
            start = end;
        }
    }
    return lines;
}

float WidthOf(const Line& line) {
    float width = 0.0f;
    for (const Piece& piece : line) {
        width += piece.width;
    }
    return width;
}

void TrimSpaces(Line& line) {
    while (!line.empty() && line.back().space) {
        line.pop_back();
    }
    while (!line.empty() && line.front().space) {
        line.erase(line.begin());
    }
}

std::vector<Line> Wrap(std::vector<Line> paragraphs, float maxWidth) {
    std::vector<Line> lines;
    for (Line& paragraph : paragraphs) {
        Line current;
        float width = 0.0f;
        for (Piece& piece : paragraph) {
            // A word that would pass the edge starts a new line, unless the current one is still
            // empty: a word wider than the box stands alone and is not split. With a width of 100,
            // a word of 60, a space of 10 and a word of 50 make 120, so the second word wraps.
            // Spaces never cause a break.
            if (!piece.space && width + piece.width > maxWidth && WidthOf(current) > 0.0f) {
                TrimSpaces(current);
                lines.push_back(std::move(current));
                current.clear();
                width = 0.0f;
            }
            if (piece.space && current.empty()) {
                continue;  // no leading spaces on a wrapped line
            }
            width += piece.width;
            current.push_back(std::move(piece));
        }
        TrimSpaces(current);
        // Done for an empty paragraph too, so blank lines survive wrapping.
        lines.push_back(std::move(current));
    }
    return lines;
}

std::vector<Line> MeasuredLines(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings,
                                const TextMeasurer& measurer, float fontSize) {
    std::vector<Line> lines = SplitIntoLines(spans);
    for (Line& line : lines) {
        for (Piece& piece : line) {
            piece.width = measurer.Width(piece.text, fontSize, settings.bold || piece.style.bold);
        }
    }
    return settings.wrap ? Wrap(std::move(lines), settings.box.x) : lines;
}

float WidestOf(const std::vector<Line>& lines) {
    float widest = 0.0f;
    for (const Line& line : lines) {
        widest = std::max(widest, WidthOf(line));
    }
    return widest;
}

// The end of a UTF-8 text less its last code point.
std::size_t WithoutLastCodePoint(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        --end;
        // Stops at the byte that starts the code point, not at one that continues it, so "aé" is
        // cut to 1 byte.
        if ((static_cast<unsigned char>(text[end]) & 0xC0U) != 0x80U) {
            break;
        }
    }
    return end;
}

// Drops the line's end, a code point at a time, until it and the ellipsis fit `width`.
bool CutToFit(Line& line, float box, const TextLayoutSettings& settings, const TextMeasurer& measurer,
              float fontSize) {
    const float width = box * 1.0001f;  // a text shrunk to the box's width fits it
    if (WidthOf(line) <= width || line.empty()) {
        return false;
    }
    const auto widthOf = [&](const Piece& piece) {
        return measurer.Width(piece.text, fontSize, settings.bold || piece.style.bold);
    };
    Piece ellipsis{TextLayout::ELLIPSIS, line.back().style, 0.0f, false};
    ellipsis.width = widthOf(ellipsis);
    while (!line.empty()) {
        // Spaces go first, so the ellipsis follows the last word directly. If nothing fits beside
        // it, the loop empties the line and the ellipsis stands alone, even when wider than the
        // box.
        TrimSpaces(line);
        if (line.empty() || WidthOf(line) + ellipsis.width <= width) {
            break;
        }
        Piece& last = line.back();
        last.text.resize(WithoutLastCodePoint(last.text));
        if (last.text.empty()) {
            line.pop_back();
        } else {
            last.width = widthOf(last);
        }
    }
    ellipsis.style = line.empty() ? ellipsis.style : line.back().style;
    line.push_back(std::move(ellipsis));
    return true;
}

}  // namespace

TextLayoutResult TextLayout::Build(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings,
                                   const TextMeasurer& measurer) {
    float fontSize = settings.fontSize;
    std::vector<Line> lines = MeasuredLines(spans, settings, measurer, fontSize);
    const float widest = WidestOf(lines);
    if (settings.fit == TextFit::Shrink && widest > settings.box.x && widest > 0.0f) {
        // A box of 100 and a widest line of 160 give a factor of 0.625, unless SHRINK_FLOOR is
        // larger. The measured widths belong to the old size, so the lines are built again and may
        // wrap differently.
        fontSize *= std::max(SHRINK_FLOOR, settings.box.x / widest);
        lines = MeasuredLines(spans, settings, measurer, fontSize);
    }
    TextLayoutResult result;
    result.fontSize = fontSize;
    if (settings.fit != TextFit::Overflow) {
        for (Line& line : lines) {
            // CutToFit must stand left of the || operator: the other way round, the first cut
            // would keep later lines from being cut.
            result.cut = CutToFit(line, settings.box.x, settings, measurer, fontSize) || result.cut;
        }
    }

    const float lineHeight = measurer.LineHeight(fontSize);
    result.lineCount = static_cast<int>(lines.size());
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float halfBoxHeight = settings.box.y * 0.5f;
    // The y of the first line's top edge. For a box 100 high and a block of 60 it is 50 at the
    // top, 30 in the middle and 10 at the bottom.
    float top = halfBoxHeight;
    if (settings.vertical == VerticalAlign::Middle) {
        top = blockHeight * 0.5f;
    } else if (settings.vertical == VerticalAlign::Bottom) {
        top = -halfBoxHeight + blockHeight;
    }
    result.extent.y = blockHeight;

    for (const Line& line : lines) {
        const float width = WidthOf(line);
        result.extent.x = std::max(result.extent.x, width);
        float x = -settings.box.x * 0.5f;
        if (settings.horizontal == HorizontalAlign::Center) {
            x = -width * 0.5f;
        } else if (settings.horizontal == HorizontalAlign::Right) {
            x = settings.box.x * 0.5f - width;
        }
        // Neighbouring pieces of one style become one run: fewer draw calls.
        for (const Piece& piece : line) {
            const bool bold = settings.bold || piece.style.bold;
            TextRun* last = result.runs.empty() ? nullptr : &result.runs.back();
            // A joined run may measure differently from the sum of its pieces, while x moves on by
            // the pieces' own widths. The positions then no longer meet, and the next piece starts
            // a run of its own.
            if (last != nullptr && last->topLeft.y == top && last->style == piece.style &&
                last->topLeft.x + last->width == x) {
                last->text += piece.text;
                last->width = measurer.Width(last->text, fontSize, bold);
            } else {
                result.runs.push_back({piece.text, piece.style, {x, top}, piece.width, lineHeight});
            }
            x += piece.width;
        }
        top -= lineHeight;
    }
    return result;
}

}  // namespace platform
