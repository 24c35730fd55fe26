#include "platform/TextLayout.h"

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
        lines.push_back(std::move(current));
    }
    return lines;
}

}  // namespace

TextLayoutResult TextLayout::Build(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings,
                                   const TextMeasurer& measurer) {
    std::vector<Line> lines = SplitIntoLines(spans);
    for (Line& line : lines) {
        for (Piece& piece : line) {
            piece.width = measurer.Width(piece.text, settings.fontSize, settings.bold || piece.style.bold);
        }
    }
    if (settings.wrap) {
        lines = Wrap(std::move(lines), settings.box.x);
    }

    const float lineHeight = measurer.LineHeight(settings.fontSize);
    TextLayoutResult result;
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
            if (last != nullptr && last->topLeft.y == top && last->style == piece.style &&
                last->topLeft.x + last->width == x) {
                last->text += piece.text;
                last->width = measurer.Width(last->text, settings.fontSize, bold);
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
