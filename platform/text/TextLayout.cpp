#include "platform/text/TextLayout.h"

#include <algorithm>

namespace platform {

namespace {

struct Piece {
    std::string text;
    TextStyle style;
    float width = 0.0f;  // measured alone: a guide for wrapping, not a place
    bool space = false;
};

using Line = std::vector<Piece>;

// Measures lines as they are drawn: a stretch of one style is one run, measured
// as a whole. A font's advances carry fractions of a pixel that measuring word
// by word would drop, so summing the words' widths places each next word a
// little too early and eats into the space before it.
class LineMeasure {
public:
    LineMeasure(const TextMeasurer& measurer, const TextLayoutSettings& settings, float fontSize)
        : mMeasurer(measurer), mBold(settings.bold), mFontSize(fontSize) {}

    float Of(const std::string& text, const TextStyle& style) const {
        return mMeasurer.Width(text, mFontSize, mBold || style.bold);
    }

    // Calls `run(text, style)` for each stretch of one style, left to right.
    template <typename RunVisitor>
    static void ForEachRun(const Line& line, RunVisitor&& run) {
        std::size_t start = 0;
        while (start < line.size()) {
            std::string text = line[start].text;
            std::size_t end = start + 1;
            while (end < line.size() && line[end].style == line[start].style) {
                text += line[end].text;
                ++end;
            }
            run(text, line[start].style);
            start = end;
        }
    }

    float Width(const Line& line) const {
        float width = 0.0f;
        ForEachRun(line, [&](const std::string& text, const TextStyle& style) { width += Of(text, style); });
        return width;
    }

private:
    const TextMeasurer& mMeasurer;
    bool mBold;
    float mFontSize;
};

// Splits spans into words and single runs of spaces, each with its style.
std::vector<Line> SplitIntoLines(const std::vector<TextSpan>& spans) {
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

void TrimSpaces(Line& line) {
    while (!line.empty() && line.back().space) {
        line.pop_back();
    }
    while (!line.empty() && line.front().space) {
        line.erase(line.begin());
    }
}

std::size_t WordCount(const Line& line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](const Piece& piece) { return !piece.space; }));
}

// Greedy wrap at spaces: words are added while their summed widths fit, then
// the line is measured whole and gives back words until it fits (a word wider
// than the box keeps a line of its own).
std::vector<Line> Wrap(const std::vector<Line>& paragraphs, float maxWidth, const LineMeasure& measure) {
    std::vector<Line> lines;
    for (const Line& paragraph : paragraphs) {
        std::size_t next = 0;
        for (bool first = true;; first = false) {
            while (next < paragraph.size() && paragraph[next].space) {
                ++next;  // no leading spaces on a wrapped line
            }
            if (next == paragraph.size() && !first) {
                break;
            }
            Line current;
            float width = 0.0f;
            for (std::size_t end = next; end < paragraph.size(); ++end) {
                const Piece& piece = paragraph[end];
                if (!piece.space && width + piece.width > maxWidth && WordCount(current) > 0) {
                    break;
                }
                width += piece.width;
                current.push_back(piece);
            }
            TrimSpaces(current);
            while (WordCount(current) > 1 && measure.Width(current) > maxWidth) {
                current.pop_back();
                TrimSpaces(current);
            }
            next += current.size();  // what was given back starts the next line
            lines.push_back(std::move(current));
        }
    }
    return lines;
}

std::vector<Line> MeasuredLines(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings,
                                const LineMeasure& measure) {
    std::vector<Line> lines = SplitIntoLines(spans);
    for (Line& line : lines) {
        for (Piece& piece : line) {
            piece.width = measure.Of(piece.text, piece.style);
        }
    }
    return settings.wrap ? Wrap(lines, settings.box.x, measure) : lines;
}

float WidestOf(const std::vector<Line>& lines, const LineMeasure& measure) {
    float widest = 0.0f;
    for (const Line& line : lines) {
        widest = std::max(widest, measure.Width(line));
    }
    return widest;
}

// The end of a UTF-8 text less its last code point.
std::size_t WithoutLastCodePoint(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        --end;
        if ((static_cast<unsigned char>(text[end]) & 0xC0U) != 0x80U) {
            break;
        }
    }
    return end;
}

// Drops the line's end, a code point at a time, until it and the ellipsis fit `box`.
bool CutToFit(Line& line, float box, const LineMeasure& measure) {
    const float width = box * 1.0001f;  // a text shrunk to the box's width fits it
    if (line.empty() || measure.Width(line) <= width) {
        return false;
    }
    const TextStyle lastStyle = line.back().style;
    const auto withEllipsis = [&] {
        Line cut = line;
        cut.push_back({TextLayout::ELLIPSIS, line.empty() ? lastStyle : line.back().style, 0.0f, false});
        return cut;
    };
    while (!line.empty()) {
        TrimSpaces(line);
        if (line.empty() || measure.Width(withEllipsis()) <= width) {
            break;
        }
        Piece& last = line.back();
        last.text.resize(WithoutLastCodePoint(last.text));
        if (last.text.empty()) {
            line.pop_back();
        }
    }
    line = withEllipsis();
    return true;
}

}  // namespace

TextLayoutResult TextLayout::Build(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings,
                                   const TextMeasurer& measurer) {
    float fontSize = settings.fontSize;
    std::vector<Line> lines = MeasuredLines(spans, settings, LineMeasure(measurer, settings, fontSize));
    const float widest = WidestOf(lines, LineMeasure(measurer, settings, fontSize));
    if (settings.fit == TextFit::Shrink && widest > settings.box.x && widest > 0.0f) {
        fontSize *= std::max(SHRINK_FLOOR, settings.box.x / widest);
        lines = MeasuredLines(spans, settings, LineMeasure(measurer, settings, fontSize));
    }
    const LineMeasure measure(measurer, settings, fontSize);
    TextLayoutResult result;
    result.fontSize = fontSize;
    if (settings.fit != TextFit::Overflow) {
        for (Line& line : lines) {
            result.cut = CutToFit(line, settings.box.x, measure) || result.cut;
        }
    }

    const float lineHeight = measurer.LineHeight(fontSize);
    result.lineCount = static_cast<int>(lines.size());
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float halfBoxHeight = settings.box.y * 0.5f;
    float top = halfBoxHeight;
    if (settings.vertical == VerticalAlign::Middle) {
        top = blockHeight * 0.5f;
    } else if (settings.vertical == VerticalAlign::Bottom) {
        top = -halfBoxHeight + blockHeight;
    }
    result.extent.y = blockHeight;

    for (const Line& line : lines) {
        const float width = measure.Width(line);
        result.extent.x = std::max(result.extent.x, width);
        float x = -settings.box.x * 0.5f;
        if (settings.horizontal == HorizontalAlign::Center) {
            x = -width * 0.5f;
        } else if (settings.horizontal == HorizontalAlign::Right) {
            x = settings.box.x * 0.5f - width;
        }
        // One run per stretch of one style, each starting where the one before ends.
        LineMeasure::ForEachRun(line, [&](const std::string& text, const TextStyle& style) {
            const float runWidth = measure.Of(text, style);
            result.runs.push_back({text, style, {x, top}, runWidth, lineHeight});
            x += runWidth;
        });
        top -= lineHeight;
    }
    return result;
}

}  // namespace platform
