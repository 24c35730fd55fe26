/*
 * Builds JSON answers for HTTP responses; refusals pass through the same function as other
 * answers, so both carry the same headers.
 */
#include "server/HttpReplies.h"

#include <httplib.h>

namespace Server {

void JsonReply(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    // The default error handler would throw on invalid UTF-8.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

void RefuseReply(httplib::Response& response, int status, const std::string& error) {
    JsonReply(response, status, {{"success", false}, {"error", error}});
}

}  // namespace Server
