/*
 * Tests reachability by reading the start of one page and searching it for a marker; empty text
 * from GetHtmlFromUri stands for a failed read.
 */
#include "backend/ConnectivityHelper.h"

#include "common/core/ActionExtension.h"

namespace Game::ServerHandler {

ConnectivityHelper::ConnectivityHelper(platform::HttpClient& http, std::string probeAddress,
                                       std::string marker)
    : mHttp(http), mProbeAddress(std::move(probeAddress)), mMarker(std::move(marker)) {}

std::string ConnectivityHelper::GetHtmlFromUri(const std::string& resource) {
    const platform::HttpResult result = mHttp.GetBlocking(resource, READ_CHARACTERS);
    if (result.transportFailed || result.status < 200 || result.status >= 299) {
        return {};
    }
    std::string text = result.body;
    // Padding makes even an empty page 80 characters long, so a successful read never looks like a
    // failure.
    text.resize(READ_CHARACTERS, '\0');
    return text;
}

bool ConnectivityHelper::IsNetworkAvailable(const std::function<void(const std::string&)>& TestingMessage) {
    const std::string text = GetHtmlFromUri(mProbeAddress);
    // The default marker has 36 characters, so it must begin at index 44 or earlier to fit in the
    // 80 read.
    const bool available = !text.empty() && text.find(mMarker) != std::string::npos;
    ActionExtension::Run(TestingMessage, text.empty() ? NO_CONNECTION : text);
    return available;
}

}  // namespace Game::ServerHandler
