/*
 * Builds the JSON configuration text for the game, with the numeric game id shifted by a fixed
 * offset and left empty when it cannot be encoded.
 */
#include "server/RemoteDocument.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace Server {

std::optional<std::string> EncodeGameId(const std::string& gameId) {
    // A leading zero is refused because the number would not give the same text back; at most ten
    // digits keep stoll in range.
    if (gameId.size() < 7 || gameId.size() > 10 || gameId.front() == '0' ||
        !std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // 1234567 becomes 5945567; the largest id that passes the check below is 2142772647.
    const long long encoded = std::stoll(gameId) + GAME_ID_OFFSET;
    if (encoded > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return std::to_string(encoded);
}

std::string RemoteDocument(const AdPolicy& policy, const std::string& baseUrl) {
    const nlohmann::json serverData = {{"base_url", baseUrl + "/api/"},
                                       {"send_user_data", "send_user_data"},
                                       {"update_user_data", "update_user_data"},
                                       {"ads_shown", "ads_shown"},
                                       {"ads_clicked", "ads_clicked"},
                                       {"can_show_ads", "can_show_ads"},
                                       {"game_played_event", "game_played_event"}};
    // The inner object is dumped first, so sever_data holds a string that needs parsing a second
    // time.
    const nlohmann::json document = {{"show_ads", policy.showAds},
                                     {"gameid_android", EncodeGameId(policy.gameId).value_or("")},
                                     {"gameid_apple", ""},
                                     {"sever_data", serverData.dump()}};
    return document.dump();
}

}  // namespace Server
