#pragma once

#include <string>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/text/RichText.h"
#include "platform/text/TextMeasurer.h"

namespace platform {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// What a line wider than its box does: run out of it, shrink (the whole text,
// down to SHRINK_FLOOR of its size, then cut like Ellipsis), or lose its end
// to an ellipsis ("…") so that it fits.
enum class TextFit { Overflow, Shrink, Ellipsis };

struct TextLayoutSettings {
    float fontSize = 36.0f;
    Game::Vector2 box{100.0f, 100.0f};  // the element's size
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool wrap = true;   // break lines at spaces to fit the box width
    bool bold = false;  // the whole text bold
    TextFit fit = TextFit::Overflow;

    friend bool operator==(const TextLayoutSettings&, const TextLayoutSettings&) = default;
};

// One placed stretch of one style on one line. `topLeft` is in the element's
// own frame (origin at its centre, y up): the run covers
// [x, x + width] × [y - height, y].
struct TextRun {
    std::string text;
    TextStyle style;
    Game::Vector2 topLeft;
    float width = 0.0f;
    float height = 0.0f;
};

struct TextLayoutResult {
    std::vector<TextRun> runs;
    int lineCount = 0;
    Game::Vector2 extent;   // the width of the widest line, the height of all lines
    float fontSize = 0.0f;  // the size laid out with (smaller than asked when shrunk)
    bool cut = false;       // some line lost its end to an ellipsis
};

// Places styled text in a box: greedy word wrap at spaces (a word wider than
// the box keeps a line of its own), then each line aligned horizontally and
// the block vertically. Text overflows the box unless its fit says otherwise.
class TextLayout {
public:
    static constexpr float SHRINK_FLOOR = 0.75f;
    static constexpr const char* ELLIPSIS = "\u2026";

    static TextLayoutResult Build(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings,
                                  const TextMeasurer& measurer);
};

}  // namespace platform
