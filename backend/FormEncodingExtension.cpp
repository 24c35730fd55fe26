/*
 * Writes ordered fields as a URL-encoded form body: EncodeForm joins the pairs and passes each key
 * and value through Encode, so a separator inside a value cannot be taken for a real one.
 */
#include "backend/FormEncodingExtension.h"

namespace Game::ServerHandler {

namespace {
bool StaysAsItIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}
}  // namespace

std::string FormEncodingExtension::Encode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (StaysAsItIs(c)) {
            encoded += byte;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            // High half first: byte 0xE9 gives "%E9". The unsigned value keeps both indexes within
            // 0 to 15.
            encoded += HEX[c >> 4];
            encoded += HEX[c & 0x0F];
        }
    }
    return encoded;
}

std::string FormEncodingExtension::EncodeForm(const OrderedTextMap& form) {
    std::string body;
    for (const auto& [key, value] : form) {
        // Each pair adds at least its "=", so an empty body marks the first pair.
        if (!body.empty()) {
            body += '&';
        }
        body += Encode(key) + "=" + Encode(value);
    }
    return body;
}

}  // namespace Game::ServerHandler
