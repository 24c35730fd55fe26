#pragma once

#include <string>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/RichText.h"
#include "platform/TextMeasurer.h"

namespace platform {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextLayoutSettings {
    float fontSize = 36.0f;
    Game::Vector2 box{100.0f, 100.0f};  // the element's size
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool wrap = true;   // break lines at spaces to fit the box width
    bool bold = false;  // the whole text bold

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
    Game::Vector2 extent;  // the width of the widest line, the height of all lines
};

// Places styled text in a box: greedy word wrap at spaces (a word wider than
// the box keeps a line of its own), then each line aligned horizontally and
// the block vertically. Text may overflow the box; nothing is cut.
class TextLayout {
public:
    static TextLayoutResult Build(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings,
                                  const TextMeasurer& measurer);
};

}  // namespace platform
