/*
 * Hands addresses and shared text to the driver, logs a refusal and returns the driver's answer,
 * so a caller can react to a failure.
 */
#include "platform/device/Outside.h"

#include "common/core/MyLogger.h"
#include "platform/Driver.h"

namespace platform {

bool Outside::OpenUrl(const std::string& url) {
    // An empty address counts as a failure, but without a log line.
    if (url.empty()) {
        return false;
    }
    const bool opened = mDriver.OpenUrl(url);
    if (!opened) {
        Game::MyLogger::LogError(this, [&url] { return "Could not open " + url; });
    }
    return opened;
}

bool Outside::ShareText(const std::string& text) {
    const bool shared = mDriver.SetClipboardText(text);
    if (!shared) {
        Game::MyLogger::LogError(this, "Could not put the shared text on the clipboard");
    }
    return shared;
}

}  // namespace platform
