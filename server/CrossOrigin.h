#pragma once

#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace Server {

// Which other sites' pages may call the game's routes: a copy of the game
// hosted elsewhere talks to this backend from another origin, and the browser
// lets it read the answers only when they name its origin. Only the origins
// given are named, only on the game's own routes (never the dashboard's), and
// never with credentials. With no origins nothing changes.
class CrossOrigin {
public:
    CrossOrigin(std::vector<std::string> allowedOrigins, std::vector<std::string> gamePaths);

    bool Covers(const std::string& path) const;
    bool Allows(const std::string& origin) const;

    // On every answer of a game route: the allowed origin echoed, and Vary: Origin
    // so that no cache hands one origin's answer to another.
    void Mark(const httplib::Request& request, httplib::Response& response) const;

    // The browser's OPTIONS before a request a page may not send unasked (a POST
    // of JSON lines to /collect): 204 with what may be sent, 403 for others.
    void AnswerPreflight(const httplib::Request& request, httplib::Response& response) const;

    // An origin as browsers send it ("https://games.example.com:8443", lower case,
    // no path); empty when the text is not one.
    static std::string Normalised(const std::string& text);

private:
    std::vector<std::string> mOrigins;
    std::vector<std::string> mPaths;
};

}  // namespace Server
