#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Game {
class RemoteConfigManager;
}

namespace Game::ServerHandler {

// The backend's endpoint addresses, all empty until MakeURLFromRemoteConfig
// has read them from the server data of the remote configuration.
class ServerConnectionConfig {
public:
    static constexpr const char* PackageName = "com.lorvane.pellmara";

    // Fills the addresses from `serverData`, the text of one JSON object with
    // "base_url" and one path member per endpoint (each endpoint is the base
    // followed by its path). A failure stops the filling where it happened.
    void MakeURLFromRemoteConfig(const std::string& serverData);
    // The same with the server data the remote configuration holds now.
    void MakeURLFromRemoteConfig(RemoteConfigManager& remoteConfig);
    // The string member `key`, or empty text (logged) when there is none.
    static std::string GetURLValue(const nlohmann::json& json, const std::string& key);

    std::string BaseURL;
    std::string URL_SendUserData;
    std::string URL_UpdateUserDetails;
    std::string URL_AdShown;
    std::string URL_AdClicked;
    std::string URL_CanShowAd;
    std::string URL_GamePlayEvent;
};

}  // namespace Game::ServerHandler
