/*
 * Turns markup into a flat list of styled spans and line breaks, or takes text literally with only
 * its newlines read. Parse scans once, remembering where the text not yet emitted starts; at each
 * break or accepted tag it hands that stretch to SpanBuilder under the style in force, and only
 * then changes the style. Opening tags save the previous style on a stack and closing tags restore
 * it. Whatever is not a valid tag stays in the output as ordinary text.
 */
#include "platform/RichText.h"

#include <algorithm>

namespace platform {

namespace {

enum class TagKind { Bold, Underline, Color, Link };

struct OpenTag {
    TagKind kind;
    TextStyle before;  // the style to return to when the tag closes
};

struct ParsedTag {
    TagKind kind;
    bool closing = false;
    std::string value;
    std::size_t length = 0;  // characters taken from the markup
};

// Strips one pair of matching quotes, so "red" and 'red' both give red. A mismatched pair stays as
// it is, and the size check keeps a single quote character from counting as both ends.
std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// Reads a tag at the start of `rest` (which begins with '<'); none when it is
// not one of ours.
std::optional<ParsedTag> ReadTag(std::string_view rest) {
    // The first '>' ends the tag, whatever lies between. In x<y<b> the first '<' yields the
    // unknown name y<b and is refused; Parse then moves on one character at a time and still finds
    // <b>.
    const std::size_t close = rest.find('>');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view body = rest.substr(1, close - 1);
    ParsedTag tag;
    tag.length = close + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body;
    std::string_view value;
    if (const std::size_t equals = body.find('='); equals != std::string_view::npos) {
        name = body.substr(0, equals);
        value = body.substr(equals + 1);
    }
    if (name == "b") {
        tag.kind = TagKind::Bold;
    } else if (name == "u") {
        tag.kind = TagKind::Underline;
    } else if (name == "color") {
        tag.kind = TagKind::Color;
    } else if (name == "link") {
        tag.kind = TagKind::Link;
    } else {
        return std::nullopt;
    }
    const bool takesValue = tag.kind == TagKind::Color || tag.kind == TagKind::Link;
    if (!tag.closing && takesValue == value.empty()) {
        return std::nullopt;  // <color> without a value, or <b=…>
    }
    if (tag.closing && !value.empty()) {
        return std::nullopt;
    }
    tag.value = Unquote(value);
    // A colour that cannot be parsed refuses the whole tag here, so Parse can read the value again
    // without checking it.
    if (tag.kind == TagKind::Color && !tag.closing && !Color::Parse(tag.value)) {
        return std::nullopt;
    }
    return tag;
}

// Collects spans, joining consecutive text of equal style into one. A break is a span of its own,
// and text after it starts a new one. Take empties the builder, so it comes last.
class SpanBuilder {
public:
    void AddText(std::string_view text) {
        if (text.empty()) {
            return;
        }
        if (mSpans.empty() || mSpans.back().lineBreak || !(mSpans.back().style == mStyle)) {
            mSpans.push_back({std::string(), mStyle, false});
        }
        mSpans.back().text += text;
    }
    void AddLineBreak() { mSpans.push_back({std::string(), mStyle, true}); }
    TextStyle& Style() { return mStyle; }
    std::vector<TextSpan> Take() { return std::move(mSpans); }

private:
    std::vector<TextSpan> mSpans;
    TextStyle mStyle;
};

}  // namespace

std::vector<TextSpan> RichText::Parse(std::string_view markup) {
    SpanBuilder builder;
    std::vector<OpenTag> open;
    std::size_t i = 0;
    std::size_t textStart = 0;
    const auto flush = [&](std::size_t end) { builder.AddText(markup.substr(textStart, end - textStart)); };
    while (i < markup.size()) {
        const char c = markup[i];
        // A real newline and the two characters backslash and n both break the line.
        if (c == '\n' || (c == '\\' && i + 1 < markup.size() && markup[i + 1] == 'n')) {
            flush(i);
            builder.AddLineBreak();
            i += c == '\n' ? 1 : 2;
            textStart = i;
            continue;
        }
        if (c == '<') {
            if (const auto tag = ReadTag(markup.substr(i))) {
                if (!tag->closing) {
                    flush(i);
                    open.push_back({tag->kind, builder.Style()});
                    TextStyle& style = builder.Style();
                    switch (tag->kind) {
                        case TagKind::Bold:
                            style.bold = true;
                            break;
                        case TagKind::Underline:
                            style.underline = true;
                            break;
                        case TagKind::Color:
                            style.color = Color::Parse(tag->value);
                            break;
                        case TagKind::Link:
                            style.link = tag->value;
                            break;
                    }
                    i += tag->length;
                    textStart = i;
                    continue;
                }
                // A closing tag ends the innermost open tag of its kind (and
                // anything opened inside it).
                const auto match = std::find_if(open.rbegin(), open.rend(),
                                                [&tag](const OpenTag& o) { return o.kind == tag->kind; });
                if (match != open.rend()) {
                    flush(i);
                    builder.Style() = match->before;
                    // std::next(match).base() is the forward iterator to the matched tag itself,
                    // so it goes along with everything opened after it. In <b><u>x</b>y</u> the y
                    // is plain, and the late </u>, with nothing left to close, shows as text.
                    open.erase(std::next(match).base(), open.end());
                    i += tag->length;
                    textStart = i;
                    continue;
                }
            }
        }
        ++i;
    }
    flush(markup.size());
    return builder.Take();
}

std::string RichText::PlainText(std::string_view markup) {
    std::string plain;
    for (const TextSpan& span : Parse(markup)) {
        plain += span.lineBreak ? std::string("\n") : span.text;
    }
    return plain;
}

std::vector<TextSpan> RichText::Literal(std::string_view text) {
    SpanBuilder builder;
    std::size_t start = 0;
    // Running one step past the last character flushes the final line. Empty text gives no spans,
    // and a text ending in a newline gives a break with nothing after it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            builder.AddText(text.substr(start, i - start));
            if (i < text.size()) {
                builder.AddLineBreak();
            }
            start = i + 1;
        }
    }
    return builder.Take();
}

}  // namespace platform
