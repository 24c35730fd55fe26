#pragma once

#include <functional>
#include <string>

#include "platform/Net.h"

namespace Game::ServerHandler {

// The synchronous reachability probe: reads the start of a known web page and
// looks for a marker it carries. It blocks the calling thread for at most the
// client's blocking bound; without a probe address it answers at once.
class ConnectivityHelper {
public:
    static constexpr const char* PROBE_MARKER = "itemtype=\"http://schema.org/WebPage\"";
    static constexpr std::size_t READ_CHARACTERS = 80;
    static constexpr const char* NO_CONNECTION = "NO CONNECTION";

    ConnectivityHelper(platform::HttpClient& http, std::string probeAddress,
                       std::string marker = PROBE_MARKER);

    // The first 80 characters of the page (NUL where the page is shorter)
    // when it answers with a status from 200 up to 298, else empty text.
    std::string GetHtmlFromUri(const std::string& resource);
    // Whether the probe page answered and carries the marker; TestingMessage
    // gets the text read, or "NO CONNECTION".
    bool IsNetworkAvailable(const std::function<void(const std::string&)>& TestingMessage = {});

private:
    platform::HttpClient& mHttp;
    std::string mProbeAddress;
    std::string mMarker;
};

}  // namespace Game::ServerHandler
