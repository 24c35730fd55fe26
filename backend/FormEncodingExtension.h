#pragma once

#include <string>
#include <string_view>

#include "backend/OrderedTextMap.h"

namespace Game::ServerHandler {

// The application/x-www-form-urlencoded form of fields.
class FormEncodingExtension {
public:
    // Letters, digits and "*-._" stay; a blank becomes "+"; every other byte
    // (reserved characters, and the UTF-8 bytes of non-ASCII text) becomes
    // "%" and two upper-case hexadecimal digits.
    static std::string Encode(std::string_view text);
    // key=value pairs in the form's order, joined by "&".
    static std::string EncodeForm(const OrderedTextMap& form);
};

}  // namespace Game::ServerHandler
