#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace httplib {
struct Response;
}

namespace Server {

// The backend's kinds of answer, each with the headers that go with it (the
// JSON ones are HttpReplies.h's, under the names the routes use).

// JSON, never kept by caches.
void Json(httplib::Response& response, int status, const nlohmann::json& body);
// {"success": false, "error": …}, as the game reads a refusal.
void Refuse(httplib::Response& response, int status, const std::string& error);
// A page of the dashboard: not framed by other sites, its own inline style and script only.
void Html(httplib::Response& response, int status, const std::string& page);
void SeeOther(httplib::Response& response, const std::string& where);

}  // namespace Server
