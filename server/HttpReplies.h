#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace httplib {
struct Response;
}

namespace Server {

// A JSON answer (never cached); text a device sent that is not UTF-8 is replaced, not refused.
void JsonReply(httplib::Response& response, int status, const nlohmann::json& body);
// {"success": false, "error": …}
void RefuseReply(httplib::Response& response, int status, const std::string& error);

}  // namespace Server
