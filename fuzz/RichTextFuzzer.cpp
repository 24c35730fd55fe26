// Any bytes as rich-text markup: parsing never fails, its spans are well formed
// (no empty text span, neighbours differ in style, links come from the markup),
// the plain text is what the spans say, text without tags is kept as it is,
// and literal text keeps every character.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/RichText.h"

namespace {

using platform::RichText;
using platform::TextSpan;

std::string Joined(const std::vector<TextSpan>& spans) {
    std::string text;
    for (const TextSpan& span : spans) {
        text += span.lineBreak ? std::string("\n") : span.text;
    }
    return text;
}

void CheckSpans(const std::vector<TextSpan>& spans, std::string_view markup) {
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const TextSpan& span = spans[i];
        if (span.lineBreak != span.text.empty()) {
            std::abort();  // a break holds no text, a text span some
        }
        if (i > 0 && !span.lineBreak && !spans[i - 1].lineBreak && spans[i - 1].style == span.style) {
            std::abort();  // neighbours of one style are one span
        }
        if (!span.style.link.empty() && markup.find(span.style.link) == std::string_view::npos) {
            std::abort();  // a link id is taken from the markup
        }
    }
}

// The markup's text when it has no tags: only the "\n" escapes change.
std::string WithoutEscapes(std::string_view markup) {
    std::string text;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == '\\' && i + 1 < markup.size() && markup[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += markup[i];
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    const auto spans = RichText::Parse(markup);
    CheckSpans(spans, markup);
    const std::string plain = RichText::PlainText(markup);
    if (plain != Joined(spans) || plain.size() > markup.size()) {
        std::abort();
    }
    if (markup.find('<') == std::string_view::npos && plain != WithoutEscapes(markup)) {
        std::abort();  // without tags nothing but the escapes may change
    }
    const auto literal = RichText::Literal(markup);
    CheckSpans(literal, markup);
    if (Joined(literal) != markup) {
        std::abort();  // literal text keeps every character
    }
    return 0;
}
