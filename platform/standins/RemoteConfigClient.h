#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/routines/MainThreadQueue.h"

namespace platform {

// Our remote-configuration service: defaults, one fetch of one JSON document
// whose members are the keys, the fetch state, activation, and the activated
// values kept in the data folder, so a later run that cannot fetch runs on
// them. A fetch is bounded tightly: start-up waits on it.
class RemoteConfigClient {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    enum class LastFetchStatus { Success, Failure, Pending };
    enum class FetchFailureReason { None, Invalid, Throttled, Error };
    struct FetchState {
        LastFetchStatus status = LastFetchStatus::Pending;
        FetchFailureReason reason = FetchFailureReason::None;
        TimePoint throttledUntil{};
        TimePoint lastFetchTime{};  // of the last successful fetch
    };

    static constexpr const char* STATE_FILE = "remote-config.json";
    static constexpr HttpTimeouts FETCH_TIMEOUTS{1.8, 1.8};
    // How long a 429 without a readable Retry-After throttles.
    static constexpr std::chrono::seconds DEFAULT_THROTTLE{60};
    // The longest a server can throttle us for, whatever it says.
    static constexpr std::chrono::seconds LONGEST_THROTTLE{24 * 60 * 60};

    RemoteConfigClient(HttpClient& http, MainThreadQueue& queue, std::string dataFolder, std::string address,
                       std::function<TimePoint()> now = &std::chrono::system_clock::now);

    void SetDefaults(const nlohmann::json& defaults);
    // Asks the service anew (no cached fetch is reused); `done` runs on the
    // main thread with whether the fetch succeeded. While throttled, or
    // without an address, it fails without asking. A document that is not a
    // JSON object, or nests arrays and objects more than 64 deep, is invalid.
    void Fetch(std::function<void(bool succeeded)> done);
    const FetchState& Info() const { return mState; }
    // Puts the last fetched document in force and keeps it for later runs;
    // false when there was nothing new to activate.
    bool Activate();

    // Every key that has a default or an activated value, in name order.
    std::vector<std::string> Keys() const;
    // The activated value, else the default: as text (strings as they are,
    // other values as JSON text, none as empty text) or as a boolean (true,
    // a number other than 0, or the texts "true", "1", "yes", "on").
    std::string GetString(const std::string& key) const;
    bool GetBoolean(const std::string& key) const;

private:
    const nlohmann::json* Value(const std::string& key) const;
    void Complete(const HttpResult& result, const std::function<void(bool)>& done);
    // A kept file that cannot be read is never replaced: one that is damaged
    // is moved aside, one that cannot be opened is left alone for the run.
    void Load();
    void SetAside(const std::string& reason);
    void Save();

    HttpClient& mHttp;
    MainThreadQueue& mQueue;
    std::string mStatePath;
    std::string mAddress;
    std::function<TimePoint()> mNow;
    nlohmann::json mDefaults = nlohmann::json::object();
    nlohmann::json mActive = nlohmann::json::object();
    nlohmann::json mFetched;  // null: nothing fetched since the last activation
    FetchState mState;
    bool mKeep = true;  // false: the kept file is left as it is
    bool mSaveFailureSaid = false;
    // Completions that outlive the client find it gone.
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
};

}  // namespace platform
