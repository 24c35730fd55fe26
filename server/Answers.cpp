/*
 * Fills in a response for each kind of answer: JSON goes through HttpReplies, while pages and
 * redirects are set up here.
 */
#include "server/Answers.h"

#include <httplib.h>

#include "server/HttpReplies.h"

namespace Server {

void Json(httplib::Response& response, int status, const nlohmann::json& body) {
    JsonReply(response, status, body);
}

void Refuse(httplib::Response& response, int status, const std::string& error) {
    RefuseReply(response, status, error);
}

void Html(httplib::Response& response, int status, const std::string& page) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Frame-Options", "DENY");
    // default-src 'none' blocks whatever is not named, so a page that gains an image or a fetch
    // needs a directive here; form-action and frame-ancestors are named because default-src does
    // not cover them.
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'unsafe-inline'; script-src 'self' 'unsafe-inline'; "
                        "form-action 'self'; frame-ancestors 'none'");
    response.set_content(page, "text/html; charset=utf-8");
}

void SeeOther(httplib::Response& response, const std::string& where) {
    response.status = 303;
    response.set_header("Location", where);
}

}  // namespace Server
