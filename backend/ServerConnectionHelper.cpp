/*
 * Turns one backend request into an HTTP call and its reply into one of the caller's two
 * callbacks. SendData and GetData both pass the caller's fields through getFormData, then put them
 * in a form body or a query string. They hand the HTTP client a completion that holds only the
 * moved-in response, so the reply path runs on static functions and needs no living helper.
 * HandleCompletion sorts the result into transport failure, HTTP error or body, and
 * MakeDictionaryFromReponse parses a body into a success flag and a text map.
 */
#include "backend/ServerConnectionHelper.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "backend/FormEncodingExtension.h"
#include "common/core/ActionExtension.h"
#include "common/core/PrintDataExtension.h"

namespace Game::ServerHandler {

namespace {

// The texts of one operation's completion lines.
struct OperationTexts {
    // The first three are prefixes that HandleCompletion completes with the transport error, the
    // status line or the body; notSuccessful goes to the caller as it stands.
    const char* networkError;
    const char* httpError;
    const char* data;
    const char* notSuccessful;
};

constexpr OperationTexts SEND_TEXTS{"SendData => on NetworkError ", "SendData => on HttpError ",
                                    "SendData => data\n",
                                    "SendData => Successed field not found in response"};
constexpr OperationTexts GET_TEXTS{"GetData=> on NetworkError ", "GetData=> on HttpError ",
                                   "GetData=> data\n", "GetData=> Successed field not found in response"};

// Expects a string, boolean or number: MakeDictionaryFromReponse filters out the rest, for which
// get<float>() would throw. Integers and fractions alike pass through float, so their text carries
// float precision.
std::string TextOfMember(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return ToText(value.get<bool>());
    }
    return ToText(value.get<float>());
}

}  // namespace

ServerConnectionHelper::ServerConnectionHelper(platform::HttpClient& http, ServerConnectionIdentity identity,
                                               platform::HttpTimeouts timeouts)
    : mHttp(http), mIdentity(std::move(identity)), mTimeouts(timeouts) {}

void ServerConnectionHelper::SendData(const LogTitle& owner, const std::string& url,
                                      const std::optional<OrderedTextMap>& formData,
                                      ServerConnectionResponse response) {
    MyLogger::Log(owner, [&] {
        return "ServerConnectionHelper => SendData => url[" + url + "] formData[" +
               PrintDataExtension::GetFormatedString(formData.value_or(OrderedTextMap{})) + "]";
    });
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Post;
    request.url = url;
    request.body = FormEncodingExtension::EncodeForm(getFormData(formData));
    request.contentType = "application/x-www-form-urlencoded";
    request.timeouts = mTimeouts;
    // The callbacks are moved into the completion because it runs after SendData has returned; a
    // reference to `response` would dangle by then.
    mHttp.Send(std::move(request), [response = std::move(response)](const platform::HttpResult& result) {
        HandleCompletion(Operation::SendData, result, response);
    });
}

void ServerConnectionHelper::GetData(const LogTitle& owner, const std::optional<std::string>& url,
                                     const std::optional<OrderedTextMap>& formData,
                                     ServerConnectionResponse response) {
    MyLogger::Log(owner, [&] {
        return "ServerConnectionHelper => GetData => url[" + url.value_or("") + "] formData[" +
               PrintDataExtension::GetFormatedString(formData.value_or(OrderedTextMap{})) + "]";
    });
    const auto address = makeGetURLWithParams(url, getFormData(formData));
    // Only an absent url ends here. An empty one comes back as "?uid=..." and is turned into an
    // empty request address below.
    if (!address) {
        return;
    }
    // From here on url holds a value, since makeGetURLWithParams gave a text; the `url->` below
    // depends on that.
    platform::HttpRequest request;
    // An empty address is none: nothing is asked, and the caller hears what a POST to it hears.
    request.url = url->empty() ? std::string() : *address;
    request.timeouts = mTimeouts;
    mHttp.Send(std::move(request), [response = std::move(response)](const platform::HttpResult& result) {
        HandleCompletion(Operation::GetData, result, response);
    });
}

OrderedTextMap ServerConnectionHelper::getFormData(const std::optional<OrderedTextMap>& fieldData) const {
    OrderedTextMap form{{"uid", mIdentity.uid}, {"pkg", mIdentity.pkg}};
    if (!fieldData) {
        return form;
    }
    // A refused key does not end the loop: with uid "a" in the identity, a caller's uid "b" is
    // logged and dropped, and the fields after it are still added.
    for (const auto& [key, value] : *fieldData) {
        if (!form.Add(key, value)) {
            MyLogger::LogError(nullptr, std::string(TAG) + "makeFormData exception " +
                                            "An item with the same key has already been added. Key: " + key);
        }
    }
    return form;
}

std::optional<std::string> ServerConnectionHelper::makeGetURLWithParams(const std::optional<std::string>& url,
                                                                        const OrderedTextMap& formData) {
    if (!url) {
        return std::nullopt;
    }
    // With url "u" and the fields uid=1 and pkg=p this builds "u?uid=1&pkg=p&"; the last "&" is
    // cut off below.
    std::string text = *url + "?";
    for (const auto& [key, value] : formData) {
        text += key + "=" + value + "&";
    }
    MyLogger::LogError(nullptr, std::string(TAG) + "makeGetURLWithParams resultString " + text);
    // Without fields the text ends in "?", which stays.
    if (text.ends_with('&')) {
        text.pop_back();
        MyLogger::LogError(nullptr, std::string(TAG) + "makeGetURLWithParams resultString modified " + text);
    }
    return text;
}

void ServerConnectionHelper::HandleCompletion(Operation operation, const platform::HttpResult& result,
                                              const ServerConnectionResponse& response) {
    const OperationTexts& texts = operation == Operation::SendData ? SEND_TEXTS : GET_TEXTS;
    // Transport, status and body are checked in this order and each failure returns, so a result
    // leads to one callback at most.
    if (result.transportFailed) {
        MyLogger::LogError(nullptr, std::string(TAG) + texts.networkError + result.transportError);
        ActionExtension::Run(response.onError, "Network Error\n" + result.transportError);
        return;
    }
    // Statuses below 400 go on to the parser, so a 204 with an empty body still ends in onError,
    // as it has no "success".
    if (result.status >= 400) {
        MyLogger::LogError(nullptr, std::string(TAG) + texts.httpError + result.statusLine);
        ActionExtension::Run(response.onError, "Https Error\n" + result.statusLine);
        return;
    }
    MyLogger::LogError(nullptr, [&] { return std::string(TAG) + texts.data + result.body; });
    // Capturing by reference relies on the callback running before MakeDictionaryFromReponse
    // returns. On failure the parsed map is dropped: the caller gets the fixed text even if the
    // reply carried a message of its own.
    MakeDictionaryFromReponse(result.body, [&](bool isSuccessed, const std::optional<OrderedTextMap>& map) {
        if (isSuccessed) {
            ActionExtension::Run(response.onSuccess, map.value_or(OrderedTextMap{}));
        } else
            ActionExtension::Run(response.onError, texts.notSuccessful);
    });
}

void ServerConnectionHelper::MakeDictionaryFromReponse(const std::string& text,
                                                       const ReplyCallback& callback) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is no
    // object, so it ends as success false without a map.
    const nlohmann::ordered_json reply = nlohmann::ordered_json::parse(text, nullptr, false);
    const bool success = GetBoolvalue(reply, "success");
    std::optional<OrderedTextMap> map;
    if (reply.is_object()) {
        map.emplace();
        for (const auto& [key, value] : reply.items()) {
            // Null, arrays and nested objects are skipped: {"success":true,"round":3,"tags":[]}
            // keeps success and round.
            if (value.is_string() || value.is_number() || value.is_boolean()) {
                map->Add(key, TextOfMember(value));
            }
        }
    }
    ActionExtension::Run(callback, success, map);
}

// An empty result can mean a missing key, a value that is not a string, or a string that is itself
// empty; only the first two are logged.
std::string ServerConnectionHelper::GetURLValue(const nlohmann::ordered_json& json, const std::string& key) {
    if (json.is_object() && json.contains(key) && json.at(key).is_string()) {
        return json.at(key).get<std::string>();
    }
    MyLogger::Log(nullptr,
                  "ServerConnectionHelper => GetURLValue => key[" + key + "] failed reason[" + key + "]");
    return {};
}

bool ServerConnectionHelper::GetBoolvalue(const nlohmann::ordered_json& json, const std::string& key) {
    // The tests stop at the first that fails, so contains() and at() run only on an object that
    // has the key. The text "true" or the number 1 is not a boolean and counts as false.
    if (json.is_object() && json.contains(key) && json.at(key).is_boolean()) {
        return json.at(key).get<bool>();
    }
    MyLogger::Log(nullptr,
                  "ServerConnectionHelper => GetBoolvalue => key[" + key + "] failed reason[" + key + "]");
    return false;
}

}  // namespace Game::ServerHandler
