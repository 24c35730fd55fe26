#pragma once

#include <string>

namespace platform {
class Application;
}

namespace Game {

class GameServices;

// The store page of the app, and the prompt that asks for a rating there.
class RatingController {
public:
    // The store's host when PELLMARA_STORE_HOST does not name another.
    static constexpr const char* DEFAULT_STORE_HOST = "play.google.com";

    // "<scheme>://<host>/store/apps/details?id=<package>"; empty without a package.
    static std::string StorePageAddress(const std::string& scheme, const std::string& packageId);
    static std::string StoreHost();

    // Automatic prompts (false) are skipped once the player chose to rate.
    static void OpenRatePop(GameServices& services, bool openFromButtonClick);
    static void OpenRateLink(platform::Application& app);
};

}  // namespace Game
