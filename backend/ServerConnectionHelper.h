#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "backend/OrderedTextMap.h"
#include "backend/ServerConnectionResponse.h"
#include "common/core/MyLogger.h"
#include "platform/Net.h"

namespace Game::ServerHandler {

// The two fields every request carries first.
struct ServerConnectionIdentity {
    std::string uid;  // the device's unique identifier
    std::string pkg;  // the package identifier
};

// One backend request: a form POST or a GET with query parameters, whose
// reply is turned into success (a text map) or an error text. It keeps no
// state between requests: make one per request; it may go away before the
// reply arrives, which then runs on the main thread all the same.
class ServerConnectionHelper {
public:
    static constexpr const char* TAG = " ** ServerConnectionHelper ** ";
    using ReplyCallback = std::function<void(bool isSuccessed, const std::optional<OrderedTextMap>& map)>;

    ServerConnectionHelper(platform::HttpClient& http, ServerConnectionIdentity identity,
                           platform::HttpTimeouts timeouts = {});

    // `owner` titles the start line. Exactly one of the callbacks runs later
    // (a GET without an address makes no request and calls neither). An empty
    // address makes no request either: the error is the HTTP client's "no address".
    void SendData(const LogTitle& owner, const std::string& url,
                  const std::optional<OrderedTextMap>& formData, ServerConnectionResponse response = {});
    void GetData(const LogTitle& owner, const std::optional<std::string>& url,
                 const std::optional<OrderedTextMap>& formData, ServerConnectionResponse response = {});

    // "uid" and "pkg" first, then the caller's fields; a caller field whose
    // key is already there is left out (and logged): the first value wins.
    OrderedTextMap getFormData(const std::optional<OrderedTextMap>& fieldData) const;
    // url?key=value&key=value, inserted as they are; absent without a url.
    static std::optional<std::string> makeGetURLWithParams(const std::optional<std::string>& url,
                                                           const OrderedTextMap& formData);
    // Success is a top-level "success" that is the JSON literal true. The map
    // holds the object's text, number and boolean members as text; a reply
    // that is not a JSON object gives none.
    static void MakeDictionaryFromReponse(const std::string& text, const ReplyCallback& callback);
    static std::string GetURLValue(const nlohmann::ordered_json& json, const std::string& key);
    static bool GetBoolvalue(const nlohmann::ordered_json& json, const std::string& key);

private:
    enum class Operation { SendData, GetData };
    static void HandleCompletion(Operation operation, const platform::HttpResult& result,
                                 const ServerConnectionResponse& response);

    platform::HttpClient& mHttp;
    ServerConnectionIdentity mIdentity;
    platform::HttpTimeouts mTimeouts;
};

}  // namespace Game::ServerHandler
