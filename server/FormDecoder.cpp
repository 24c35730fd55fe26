/*
 * Splits a form body at "&" and each pair at its first "=", unescapes both halves and stores them
 * in a map. Decoding stops at the first fault, so after an error `out` may still hold the fields
 * that came before it.
 */
#include "server/FormDecoder.h"

#include <optional>

#include "common/core/FormEscapes.h"
#include "server/StoredText.h"

namespace Server {

namespace {

constexpr std::size_t MAX_FIELDS = 64;

}  // namespace

std::string DecodeForm(std::string_view body, Form& out) {
    out.clear();
    std::size_t start = 0;
    // The "<=" gives a trailing "&" one more round with an empty pair, which is skipped: "a=1&"
    // then ends with start at 5, past its size of 4.
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // "a=b=c" gives "a" the value "b=c"; a pair without "=" is a name with an empty value.
            const std::size_t equals = pair.find('=');
            const auto key = Game::FormUnescaped(pair.substr(0, equals), Game::MalformedEscape::REFUSE);
            const auto value = Game::FormUnescaped(
                equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1),
                Game::MalformedEscape::REFUSE);
            if (!key || !value) {
                return "malformed percent escape in the form";
            }
            if (key->empty()) {
                return "a form field has no name";
            }
            if (!IsStoredText(*key) || !IsStoredText(*value)) {
                return "a form field is not UTF-8 text, or holds a NUL";
            }
            // Checked before the insert, so 64 fields pass and the 65th is refused.
            if (out.size() == MAX_FIELDS) {
                return "too many form fields";
            }
            if (!out.emplace(*key, *value).second) {
                return "field \"" + *key + "\" given twice";
            }
        }
        start = end + 1;
    }
    return {};
}

}  // namespace Server
