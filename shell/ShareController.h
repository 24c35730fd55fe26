#pragma once

#include <string>

namespace platform {
class Application;
}

namespace Game {

// Shares the download message. A desktop has no share sheet: the message
// goes to the clipboard (the caller tells the player).
class ShareController {
public:
    static std::string ShareSubject(const std::string& version);
    static std::string ShareText(const std::string& storeAddress);

    // True when the message was handed on (copied); nothing in the development host.
    static bool Share(platform::Application& app);
};

}  // namespace Game
