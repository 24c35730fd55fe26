#pragma once

#include <functional>
#include <string>

#include "backend/OrderedTextMap.h"

namespace Game::ServerHandler {

// The caller's two callbacks for one request; either may be empty.
struct ServerConnectionResponse {
    std::function<void(const std::string& error)> onError;
    std::function<void(const OrderedTextMap& reply)> onSuccess;
};

}  // namespace Game::ServerHandler
