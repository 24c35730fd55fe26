#pragma once

#include <optional>
#include <string>

#include "server/AdPolicy.h"

namespace Server {

// The game stores its advertising id plus this offset remotely and subtracts it.
constexpr long long GAME_ID_OFFSET = 4711000;

// The id as the remote document carries it, or none when it is not a number of
// at least 7 digits whose encoded form fits a 32-bit signed integer.
std::optional<std::string> EncodeGameId(const std::string& gameId);

// The remote-configuration document: "show_ads", "gameid_android" (encoded),
// "gameid_apple" and "sever_data", a JSON text with the base address and the
// paths of the six messages under /api/.
std::string RemoteDocument(const AdPolicy& policy, const std::string& baseUrl);

}  // namespace Server
