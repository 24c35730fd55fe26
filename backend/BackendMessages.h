#pragma once

#include <functional>
#include <string>
#include <utility>

#include "backend/OrderedTextMap.h"
#include "common/core/MyLogger.h"

namespace platform {
class Application;
}

namespace Game {
class OnlineClients;
}

namespace Game::ServerHandler {

// The six messages the game sends its backend: the device details, a new
// name, an advertisement shown or clicked, whether one may be shown, and a
// finished game. Each builds its fields, sends one request through a fresh
// helper, and a failure is a crash line. On a run without outside services a
// message has nowhere to go: its response (if any) answers false on the
// main-thread queue. Every call returns at once; responses run on the main thread.
class BackendMessages {
public:
    // `title` names the lines the messages write (their owner's); `online`
    // answers the clients of the outside services when a message is sent,
    // none on a run that stays offline.
    BackendMessages(platform::Application& app, LogTitle title, std::function<OnlineClients*()> online);

    void SendUserDetailsToServer();
    void UpdateUserNameOnServer(const std::string& user_name);
    void SendAdShown(const std::string& placementName, std::function<void(bool)> response = {});
    void SendAdClicked(const std::string& placementName, std::function<void(bool)> response = {});
    // Whether an advertisement may follow the placement; false when the backend cannot be asked.
    void CanShowAd(const std::string& placementName, std::function<void(bool)> response);
    void SendGamePlayedEvent(bool IsWon, int totalRound);

    struct Message;  // one message's address and texts

private:
    void SendMessage(const Message& message, const std::function<OrderedTextMap()>& fields,
                     std::function<void(const OrderedTextMap&)> onSuccess,
                     std::function<void(bool)> response);
    void SendAdReport(const Message& message, const std::string& placementName,
                      std::function<void(bool)> response);

    platform::Application& mApp;
    LogTitle mTitle;
    std::function<OnlineClients*()> mOnline;
};

}  // namespace Game::ServerHandler
