/*
 * Turns game events into requests to the backend. Each public method gives SendMessage a constant
 * record of texts and address, a function that builds the form fields, and optional handlers.
 * SendMessage asks for the online clients at that moment, builds the fields and passes them with
 * callbacks to a connection helper. The field builder runs before SendMessage returns, while the
 * callbacks may run later, so builders can borrow the caller's arguments but callbacks copy what
 * they need from them.
 */
#include "backend/BackendMessages.h"

#include <fmt/format.h>

#include <stdexcept>

#include "backend/OnlineClients.h"
#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "common/core/PrintDataExtension.h"
#include "platform/Application.h"
#include "services/CrashReportManager.h"

namespace Game::ServerHandler {

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// "true" / "false" in any case, blanks around allowed; anything else throws.
bool ParseBoolean(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // Empty or all-blank text has no first position and becomes an empty word, which ends in the
    // throw below. For " True\n", first is 1 and last is 4, so four characters are kept.
    std::string word = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    for (char& c : word) {
        // tolower is undefined for negative values other than EOF, so the character goes through
        // unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (word == "true") {
        return true;
    }
    if (word == "false") {
        return false;
    }
    throw std::invalid_argument("String '" + text + "' was not recognized as a valid Boolean.");
}

}  // namespace

// The fixed part of one message. The texts end in their own space or line break because
// SendMessage appends the error, reply or exception text directly. Callbacks copy the whole
// record, so its bare pointers must point to text that lasts, as the string literals below do.
struct BackendMessages::Message {
    const char* name;        // "SendAdShown"
    const char* errorCrash;  // "Error on SendAdShown\n"
    const char* errorLog;    // "SendAdShown error "
    const char* successLog;  // "SendAdShown success "
    const char* guardCrash;  // "Exception on SendAdShown\n"
    // Names which address to use without holding its text, so the value is read from the
    // configuration when the message is sent.
    std::string ServerConnectionConfig::*address;
    bool get = false;
};

namespace {

using M = BackendMessages::Message;
const M DEVICE_DETAILS{"SendUserDetailsToServer",
                       "Error on SendUserDetailsToServer\n",
                       "SendUserDetailsToServer error ",
                       "SendUserDetailsToServer success ",
                       "Exception on SendUserDetailsToServer\n",
                       &ServerConnectionConfig::URL_SendUserData};
const M NAME_CHANGE{"UpdateUserNameOnServer",
                    "Error on UpdateUserNameOnServer\n",
                    "updateUserNameOnServer error ",
                    "updateUserNameOnServer success ",
                    "Exception on UpdateUserNameOnServer\n",
                    &ServerConnectionConfig::URL_UpdateUserDetails};
const M AD_SHOWN{"SendAdShown",          "Error on SendAdShown\n",     "SendAdShown error ",
                 "SendAdShown success ", "Exception on SendAdShown\n", &ServerConnectionConfig::URL_AdShown};
const M AD_CLICKED{
    "SendAdClicked",          "Error on SendAdClicked\n",     "SendAdClicked error ",
    "SendAdClicked success ", "Exception on SendAdClicked\n", &ServerConnectionConfig::URL_AdClicked};
const M CAN_SHOW_AD{"CanShowAd",
                    "Error on CanShowAd\n",
                    "CanShowAd error ",
                    "CanShowAd success ",
                    "Exception on CanShowAde\n",
                    &ServerConnectionConfig::URL_CanShowAd,
                    true};
const M GAME_PLAYED{"SendGamePlayedEvent",
                    "Error on SendGamePlayedEvent\n",
                    "SendGamePlayedEvent error ",
                    "SendGamePlayedEvent success ",
                    "Exception on SendGamePlayedEvent\n",
                    &ServerConnectionConfig::URL_GamePlayEvent};

}  // namespace

BackendMessages::BackendMessages(platform::Application& app, LogTitle title,
                                 std::function<OnlineClients*()> online)
    : mApp(app), mTitle(title), mOnline(std::move(online)) {}

// Common path of the messages. It answers false when offline, on a request error and on an
// exception. On success it leaves response alone, so a caller that wants an answer then must give
// it from onSuccess.
void BackendMessages::SendMessage(const Message& message, const std::function<OrderedTextMap()>& fields,
                                  std::function<void(const OrderedTextMap&)> onSuccess,
                                  std::function<void(bool)> response) {
    MyLogger::Log(mTitle, std::string(message.name) + " called...");
    OnlineClients* online = mOnline ? mOnline() : nullptr;
    if (online == nullptr) {
        // A run without outside services: the message has nowhere to go.
        MyLogger::Log(mTitle, std::string(message.name) + " offline: not sent");
        if (response) {
            // The handler is copied because it outlives this call, and posting it keeps it from
            // running inside the caller.
            mApp.Post([response] { response(false); });
        }
        return;
    }
    CrashReportManager& crash = online->CrashReports();
    try {
        // Built inside the try, so a field builder that throws ends in the catch with a false
        // answer and nothing is sent.
        const OrderedTextMap data = fields();
        ServerConnectionHelper helper(online->Http(), online->Identity());
        const std::string& url = online->Addresses().*message.address;
        ServerConnectionResponse callbacks;
        // Keeps this object and the crash reports by reference, so both must still exist when the
        // request ends. The record and the response are copied, since the caller's own may be gone
        // by then.
        callbacks.onError = [this, &crash, message, response](const std::string& error) {
            crash.Log(message.errorCrash + error);
            MyLogger::Log(mTitle, message.errorLog + error);
            ActionExtension::Run(response, false);
        };
        callbacks.onSuccess = [this, message, onSuccess = std::move(onSuccess)](const OrderedTextMap& reply) {
            MyLogger::Log(mTitle, message.successLog + PrintDataExtension::GetFormatedString(reply));
            ActionExtension::Run(onSuccess, reply);
        };
        if (message.get) {
            helper.GetData(mTitle, url, data, std::move(callbacks));
        } else {
            helper.SendData(mTitle, url, data, std::move(callbacks));
        }
    } catch (const std::exception& e) {
        // Unlike the offline path, this one answers before SendMessage returns, so callers must be
        // ready for their response to run inside the call.
        crash.Log(message.guardCrash + std::string(e.what()));
        MyLogger::LogException(mTitle, e);
        ActionExtension::Run(response, false);
    }
}

void BackendMessages::SendUserDetailsToServer() {
    SendMessage(DEVICE_DETAILS,
                [this] {
                    // Read now: nothing about the device is cached between messages.
                    const platform::DeviceFacts& device = mApp.Device();
                    // The map drops a repeated key, so each name here must be unique. A screen of
                    // 1920 by 1080 goes out as "1920X1080".
                    return OrderedTextMap{
                        {"plateform", device.platformName},
                        {"install_source", device.installerName},
                        {"install_mode", device.installMode},
                        {"device_model", device.deviceModel},
                        {"device_name", device.deviceName},
                        {"device_type", device.deviceType},
                        {"language", device.language},
                        {"is_mobile", TrueFalse(device.mobile)},
                        {"screen_dimensions",
                         fmt::format("{0}X{1}", device.screenSize.width, device.screenSize.height)},
                        {"screen_dpi", fmt::format("{}", device.screenDpi)},
                    };
                },
                {}, {});
}

void BackendMessages::UpdateUserNameOnServer(const std::string& user_name) {
    SendMessage(NAME_CHANGE, [&] { return OrderedTextMap{{"key", "name"}, {"value", user_name}}; }, {}, {});
}

void BackendMessages::SendAdShown(const std::string& placementName, std::function<void(bool)> response) {
    SendAdReport(AD_SHOWN, placementName, std::move(response));
}

void BackendMessages::SendAdClicked(const std::string& placementName, std::function<void(bool)> response) {
    SendAdReport(AD_CLICKED, placementName, std::move(response));
}

// A shown or clicked advertisement: the placement alone; any success answers true.
void BackendMessages::SendAdReport(const Message& message, const std::string& placementName,
                                   std::function<void(bool)> response) {
    // The response is used twice: the success handler holds a copy to answer true, and the last
    // argument lets SendMessage answer false. The content of the reply is not examined.
    SendMessage(
        message,
        [&] {
            return OrderedTextMap{{"placement_name", placementName}};
        },
        [response](const OrderedTextMap&) { ActionExtension::Run(response, true); }, response);
}

void BackendMessages::CanShowAd(const std::string& placementName, std::function<void(bool)> response) {
    SendMessage(
        CAN_SHOW_AD,
        [&] {
            return OrderedTextMap{{"placement_name", placementName}};
        },
        [this, response](const OrderedTextMap& reply) {
            // Starts as false so that a missing key and an unreadable value, which share the catch
            // below, both refuse the advertisement after being logged. A value of "TRUE" gives
            // true, while "1" makes ParseBoolean throw and gives false.
            bool canShow = false;
            try {
                const std::string* value = reply.Find("canShow");
                if (value == nullptr) {
                    throw std::out_of_range("The given key 'canShow' was not present in the dictionary.");
                }
                canShow = ParseBoolean(*value);
            } catch (const std::exception& e) {
                MyLogger::LogException(mTitle, e);
            }
            ActionExtension::Run(response, canShow);
        },
        response);
}

void BackendMessages::SendGamePlayedEvent(bool IsWon, int totalRound) {
    SendMessage(GAME_PLAYED,
                [&] {
                    // A win after 7 rounds gives won "True" and round "7".
                    return OrderedTextMap{{"won", TrueFalse(IsWon)}, {"round", std::to_string(totalRound)}};
                },
                {}, {});
}

}  // namespace Game::ServerHandler
