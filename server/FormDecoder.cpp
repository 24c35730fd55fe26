#include "server/FormDecoder.h"

#include <optional>

#include "server/StoredText.h"

namespace Server {

namespace {

constexpr std::size_t MAX_FIELDS = 64;

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string DecodeForm(std::string_view body, Form& out) {
    out.clear();
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            const auto key = Unescape(pair.substr(0, equals));
            const auto value =
                Unescape(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
            if (!key || !value) {
                return "malformed percent escape in the form";
            }
            if (key->empty()) {
                return "a form field has no name";
            }
            if (!IsStoredText(*key) || !IsStoredText(*value)) {
                return "a form field is not UTF-8 text, or holds a NUL";
            }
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
