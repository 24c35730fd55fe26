#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DriverTypes.h"

namespace platform {

// The look of a stretch of text.
struct TextStyle {
    bool bold = false;
    bool underline = false;
    std::optional<Color> color;  // none: the text's own colour
    std::string link;            // non-empty inside <link="…">

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of text with one style, or a line break.
struct TextSpan {
    std::string text;
    TextStyle style;
    bool lineBreak = false;
};

// Rich-text markup:
//   <b>…</b>              bold
//   <u>…</u>              underline
//   <color="yellow">…</color>, <color=#FF8800>…</color>  colour by name or #RRGGBB[AA]
//   <link="id">…</link>   a tappable link reporting "id"
//   a newline character, or the two characters \n, breaks the line.
// Tags nest; quotes around values are optional (a quoted value may hold
// spaces and '>'), and spaces may stand around the '=' and before the '>'.
// Anything that is not a well-formed known tag is kept as text, so a stray
// '<' shows as itself.
class RichText {
public:
    static std::vector<TextSpan> Parse(std::string_view markup);
    // The text without its tags (line breaks as '\n').
    static std::string PlainText(std::string_view markup);
    // One span holding `text` as it is (no tags, no \n escapes; newlines still break).
    static std::vector<TextSpan> Literal(std::string_view text);
};

}  // namespace platform
