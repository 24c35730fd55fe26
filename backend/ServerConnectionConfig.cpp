/*
 * Fills the backend's endpoint addresses from JSON text held by the remote configuration. The base
 * is read first because each path is appended to it, with no slash added: "base/" and "shown" give
 * "base/shown".
 */
#include "backend/ServerConnectionConfig.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "common/core/MyLogger.h"
#include "services/RemoteConfigManager.h"

namespace Game::ServerHandler {

void ServerConnectionConfig::MakeURLFromRemoteConfig(const std::string& serverData) {
    MyLogger::Log(nullptr, "ServerConnectionConfig => MakeURLFromRemoteConfig serverData" + serverData);
    try {
        // Text that is not JSON reads as a document without members.
        const nlohmann::json document = nlohmann::json::parse(serverData, nullptr, false);
        // A missing member yields empty text, so an endpoint without a path equals the base. A
        // member that is not text throws, and the addresses after it keep their earlier values.
        BaseURL = GetURLValue(document, "base_url");
        URL_SendUserData = BaseURL + GetURLValue(document, "send_user_data");
        URL_UpdateUserDetails = BaseURL + GetURLValue(document, "update_user_data");
        URL_AdShown = BaseURL + GetURLValue(document, "ads_shown");
        URL_AdClicked = BaseURL + GetURLValue(document, "ads_clicked");
        URL_CanShowAd = BaseURL + GetURLValue(document, "can_show_ads");
        URL_GamePlayEvent = BaseURL + GetURLValue(document, "game_played_event");
    } catch (const std::exception& exception) {
        MyLogger::Log(nullptr,
                      std::string("ServerConnectionConfig => MakeURLFromRemoteConfig e ") + exception.what());
    }
}

void ServerConnectionConfig::MakeURLFromRemoteConfig(RemoteConfigManager& remoteConfig) {
    MakeURLFromRemoteConfig(remoteConfig.GetServerDetails());
}

std::string ServerConnectionConfig::GetURLValue(const nlohmann::json& json, const std::string& key) {
    // Text that failed to parse is not an object, so each key then takes the logged route and
    // gives empty text.
    if (json.is_object() && json.contains(key)) {
        return json.at(key).get<std::string>();  // a member that is not text fails the caller
    }
    MyLogger::Log(nullptr,
                  "ServerConnectionConfig => GetURLValue => key[" + key + "] failed reason[" + key + "]");
    return {};
}

}  // namespace Game::ServerHandler
