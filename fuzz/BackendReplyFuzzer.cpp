// Any bytes as the body of a backend reply: the reply is read exactly once; it
// is success only when it is a JSON object whose "success" is the literal
// true, and then its map says "success" -> "True". A reply that is an object
// gives a map of its text, number and boolean members, in document order, each
// as its text form (a number as the 32-bit float it is held in); anything else
// gives none. The JSON library reads the body a second time as the reference.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backend/ServerConnectionHelper.h"

namespace {

using Game::ServerHandler::OrderedTextMap;
using Game::ServerHandler::ServerConnectionHelper;

// The float a number member is held in, as its text reads back.
bool SameFloat(const std::string& text, const nlohmann::ordered_json& number) {
    const float expected = number.get<float>();
    if (std::isinf(expected)) {
        return text == (expected > 0 ? "inf" : "-inf");
    }
    float read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    return error == std::errc() && end == text.data() + text.size() &&
           std::memcmp(&read, &expected, sizeof read) == 0;  // -0 is not 0
}

bool MemberText(const std::string& text, const nlohmann::ordered_json& member) {
    if (member.is_string()) {
        return text == member.get_ref<const std::string&>();
    }
    if (member.is_boolean()) {
        return text == (member.get<bool>() ? "True" : "False");
    }
    return member.is_number() && SameFloat(text, member);
}

void CheckMap(const OrderedTextMap& map, const nlohmann::ordered_json& reply) {
    auto entry = map.begin();
    for (const auto& [key, member] : reply.items()) {
        if (member.is_null() || member.is_object() || member.is_array()) {
            if (map.Contains(key)) {
                std::abort();  // null, objects and lists are left out
            }
            continue;
        }
        if (entry == map.end() || entry->first != key || !MemberText(entry->second, member)) {
            std::abort();  // every other member, in document order, as its text
        }
        ++entry;
    }
    if (entry != map.end()) {
        std::abort();  // nothing that is not in the reply
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    int calls = 0;
    bool success = false;
    std::optional<OrderedTextMap> map;
    ServerConnectionHelper::MakeDictionaryFromReponse(body,
                                                      [&](bool ok, const std::optional<OrderedTextMap>& m) {
                                                          ++calls;
                                                          success = ok;
                                                          map = m;
                                                      });
    if (calls != 1) {
        std::abort();  // the reply is answered exactly once
    }

    const auto reply = nlohmann::ordered_json::parse(body, nullptr, false);
    if (!reply.is_object()) {
        if (success || map) {
            std::abort();  // only an object is read
        }
        return 0;
    }
    if (!map) {
        std::abort();  // an object always gives a map
    }
    const auto found = reply.find("success");
    const bool literalTrue = found != reply.end() && found->is_boolean() && found->get<bool>();
    if (success != literalTrue) {
        std::abort();  // success is the literal true and nothing else
    }
    if (success && (map->Find("success") == nullptr || *map->Find("success") != "True")) {
        std::abort();  // a success carries its "success" member
    }
    CheckMap(*map, reply);
    return 0;
}
