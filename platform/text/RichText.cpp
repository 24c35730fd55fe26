/*
 * Turns markup into a flat list of styled spans and line breaks. Parse scans once from left to
 * right, asks ReadTag at each '<' whether a known tag starts there, and keeps a stack of open tags
 * with the style to restore when each closes. Text gathers between textStart and the scan position
 * and is flushed to SpanBuilder before the style changes, so each stretch gets the style it was
 * written under. PlainText is built on Parse, while Literal skips the tag handling and shares just
 * the builder.
 */
#include "platform/text/RichText.h"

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

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

void SkipSpaces(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
}

// Matches exact lower-case names; an empty or unknown name gives none, which makes ReadTag reject
// the tag.
std::optional<TagKind> KindNamed(std::string_view name) {
    if (name == "b") {
        return TagKind::Bold;
    }
    if (name == "u") {
        return TagKind::Underline;
    }
    if (name == "color") {
        return TagKind::Color;
    }
    if (name == "link") {
        return TagKind::Link;
    }
    return std::nullopt;
}

// Reads the value after a tag's '=' from `at`: in quotes ("…" or '…', which
// may hold spaces and '>') or bare (up to a space or the '>'). None when a
// quote is never closed or a bare value is empty.
std::optional<std::string> ReadValue(std::string_view rest, std::size_t& at) {
    if (at < rest.size() && (rest[at] == '"' || rest[at] == '\'')) {
        // Looks for the same kind of quote that opened the value, so "it's" in double quotes keeps
        // its apostrophe.
        const std::size_t end = rest.find(rest[at], at + 1);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        std::string value(rest.substr(at + 1, end - at - 1));
        at = end + 1;
        return value;
    }
    const std::size_t start = at;
    while (at < rest.size() && rest[at] != '>' && !IsSpace(rest[at])) {
        ++at;
    }
    if (at == start) {
        return std::nullopt;
    }
    return std::string(rest.substr(start, at - start));
}

// Reads a tag at the start of `rest` (which begins with '<'): <name>, </name>
// or <name=value>, with spaces allowed around the '=' and before the '>'
// (<link="…" > is a link). None when it is not one of ours.
std::optional<ParsedTag> ReadTag(std::string_view rest) {
    ParsedTag tag;
    std::size_t at = 1;
    if (at < rest.size() && rest[at] == '/') {
        tag.closing = true;
        ++at;
    }
    const std::size_t nameStart = at;
    // Stops at the first character outside a to z, so <B> yields an empty name and stays text.
    while (at < rest.size() && rest[at] >= 'a' && rest[at] <= 'z') {
        ++at;
    }
    const auto kind = KindNamed(rest.substr(nameStart, at - nameStart));
    if (!kind) {
        return std::nullopt;
    }
    tag.kind = *kind;
    SkipSpaces(rest, at);
    bool hasValue = false;
    if (at < rest.size() && rest[at] == '=') {
        hasValue = true;
        ++at;
        SkipSpaces(rest, at);
        const auto value = ReadValue(rest, at);
        if (!value) {
            return std::nullopt;
        }
        tag.value = *value;
        SkipSpaces(rest, at);
    }
    if (at >= rest.size() || rest[at] != '>') {
        return std::nullopt;  // something else before the bracket, or none at all
    }
    // Counts from the '<' through the '>', which is how far Parse must advance to step over the
    // tag.
    tag.length = at + 1;
    const bool takesValue = tag.kind == TagKind::Color || tag.kind == TagKind::Link;
    if (tag.closing ? hasValue : hasValue != takesValue) {
        return std::nullopt;  // <color> without a value, <b=…>, or </link=…>
    }
    // Checked here so that a colour Color::Parse refuses leaves the tag as visible text, and Parse
    // can rely on a colour being there when it applies the style.
    if (tag.kind == TagKind::Color && !tag.closing && !Color::Parse(tag.value)) {
        return std::nullopt;
    }
    return tag;
}

// Collects spans under a current style that the caller changes through Style(). A change affects
// text added afterwards, so pending text must be added first.
class SpanBuilder {
public:
    void AddText(std::string_view text) {
        if (text.empty()) {
            return;
        }
        // Text joins the last span when the style is equal, so a tag pair with nothing in it does
        // not split a stretch. A line break is not extended, as its text would be lost to readers
        // that check lineBreak first.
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
        // Both forms break the line: a real newline takes one character, the written-out \n takes
        // two.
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
                    // The style is saved before the switch below alters it, so closing the tag
                    // also brings back an outer colour or link.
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
                    // base() of the next reverse position points at the matched tag itself, so it
                    // goes along with everything opened after it. In <b><u>x</b>y</u> the </b>
                    // removes both entries, y is plain, and the </u> finds no match and stays as
                    // text.
                    open.erase(std::next(match).base(), open.end());
                    i += tag->length;
                    textStart = i;
                    continue;
                }
            }
        }
        // Ordinary characters and rejected tags just move the scan on; textStart stays behind, so
        // the next flush includes them.
        ++i;
    }
    // Adds the text after the last tag or break; tags still open at the end need no closing.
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
    // Runs one step past the last character so that the final stretch is added too. "a\nb" gives
    // a, a break and b; a trailing newline ends the list with a break.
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
