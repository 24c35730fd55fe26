// Any bytes as the remote configuration document, served over loopback HTTP and
// read as the game reads it at start: fetched, activated, read by the manager,
// its server data made into the backend's addresses, and kept for the next
// start. A document that is not a JSON object, or nests lists and objects
// more than 64 deep, fails the fetch as invalid and leaves the defaults in force. Whatever was activated
// reads the same in a later start that cannot fetch. The game id is absent or the offset-decoded 32-bit
// number of a text longer than 6 characters; every address is the base address followed by its path, filled
// in order until a member that is not text.
#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend/ServerConnectionConfig.h"
#include "platform/net/HttpClient.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/standins/RemoteConfigClient.h"
#include "services/RemoteConfigManager.h"

namespace {

using Game::RemoteConfigManager;
using Game::ServerHandler::ServerConnectionConfig;
using platform::RemoteConfigClient;

// A fixed clock on a whole millisecond: the kept fetch time reads back the same.
RemoteConfigClient::TimePoint Now() {
    return RemoteConfigClient::TimePoint(std::chrono::milliseconds(1'800'000'000'000));
}

// The document's server on 127.0.0.1, the game's HTTP client and its main
// thread queue, and a data folder; made once and kept for the whole run.
class Harness {
public:
    Harness() {
        mServer.Get("/config.json", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mMutex);
            response.set_content(mBody, "application/json");
        });
        mServer.set_tcp_nodelay(true);  // no delayed acknowledgement between the reply's writes
        const int port = mServer.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            std::abort();
        }
        mAddress = "http://127.0.0.1:" + std::to_string(port) + "/config.json";
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        char folder[] = "/tmp/remote-config-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            std::abort();
        }
        mFolder = std::string(folder) + "/";
        mQueue.SetWaker([this] {
            std::lock_guard lock(mMutex);
            ++mPosted;
            mWoken.notify_one();
        });
    }

    void Serve(std::string body) {
        std::lock_guard lock(mMutex);
        mBody = std::move(body);
    }
    // Runs the main thread's queue until `done` holds.
    template <class Done>
    void DrainUntil(const Done& done) {
        while (!done()) {
            std::unique_lock lock(mMutex);
            if (!mWoken.wait_for(lock, std::chrono::seconds(10), [this] { return mPosted > 0; })) {
                std::abort();  // the fetch never completed
            }
            mPosted = 0;
            lock.unlock();
            mQueue.Drain();
        }
    }
    void Forget() { std::remove((mFolder + RemoteConfigClient::STATE_FILE).c_str()); }
    void RemoveFolder() { std::filesystem::remove_all(mFolder); }

    platform::MainThreadQueue& Queue() { return mQueue; }
    platform::HttpClient& Http() { return mHttp; }
    const std::string& Address() const { return mAddress; }
    const std::string& Folder() const { return mFolder; }

private:
    httplib::Server mServer;
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mWoken;
    int mPosted = 0;
    std::string mBody;
    std::string mAddress;
    std::string mFolder;
    platform::MainThreadQueue mQueue;
    platform::HttpClient mHttp{mQueue};
};

// How deep lists and objects nest in `value` (a text or number: 0), walked
// without recursion.
int Levels(const nlohmann::json& value) {
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> open{{&value, 0}};
    while (!open.empty()) {
        const auto [node, level] = open.back();
        open.pop_back();
        if (node->is_structured()) {
            deepest = std::max(deepest, level + 1);
            for (const auto& child : *node) {
                open.emplace_back(&child, level + 1);
            }
        }
    }
    return deepest;
}

// The number a game id text holds: blanks around, one sign, decimal digits, 32 bits.
bool Int32Text(const std::string& text, long long& value) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return false;
    }
    std::string digits = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    const std::size_t sign = digits[0] == '+' || digits[0] == '-' ? 1 : 0;
    if (sign == digits.size() || digits.find_first_not_of("0123456789", sign) != std::string::npos) {
        return false;
    }
    if (digits[0] == '+') {
        digits.erase(0, 1);
    }
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    return result.ec == std::errc() && result.ptr == end &&
           value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

void CheckGameId(RemoteConfigManager& manager, RemoteConfigClient& client) {
    const std::string stored = client.GetString("gameid_android");
    const auto id = manager.getAdsGameID();
    long long number = 0;
    const bool readable = stored.size() > 6 && Int32Text(stored, number);
    if (id.has_value() != readable) {
        std::abort();  // a game id exactly when the text is a long enough 32-bit number
    }
    if (id && *id != std::to_string(number - RemoteConfigManager::GAME_ID_OFFSET)) {
        std::abort();  // the number less the offset
    }
}

void CheckAddresses(RemoteConfigManager& manager) {
    ServerConnectionConfig config;
    config.MakeURLFromRemoteConfig(manager);
    const auto data = nlohmann::json::parse(manager.GetServerDetails(), nullptr, false);
    const std::pair<const char*, const std::string*> paths[] = {
        {"send_user_data", &config.URL_SendUserData}, {"update_user_data", &config.URL_UpdateUserDetails},
        {"ads_shown", &config.URL_AdShown},           {"ads_clicked", &config.URL_AdClicked},
        {"can_show_ads", &config.URL_CanShowAd},      {"game_played_event", &config.URL_GamePlayEvent}};
    const auto member = [&data](const char* key) -> const nlohmann::json* {
        return data.is_object() && data.contains(key) ? &data[key] : nullptr;
    };
    bool stopped = false;
    const auto* base = member("base_url");
    if (base && !base->is_string()) {
        stopped = true;
    }
    const std::string baseText = base && base->is_string() ? base->get<std::string>() : std::string();
    if (config.BaseURL != (stopped ? std::string() : baseText)) {
        std::abort();
    }
    for (const auto& [key, address] : paths) {
        const auto* path = member(key);
        stopped = stopped || (path && !path->is_string());
        const std::string expected =
            stopped ? std::string() : baseText + (path ? path->get<std::string>() : std::string());
        if (*address != expected) {
            std::abort();  // the base and the path, until a member that is not text
        }
    }
}

bool SameValues(const RemoteConfigClient& a, const RemoteConfigClient& b) {
    if (a.Keys() != b.Keys()) {
        return false;
    }
    for (const std::string& key : a.Keys()) {
        if (a.GetString(key) != b.GetString(key) || a.GetBoolean(key) != b.GetBoolean(key)) {
            return false;
        }
    }
    return true;
}

// One start of the game: the manager sets its defaults, fetches and activates.
void Start(Harness& harness, RemoteConfigManager& manager) {
    bool initialised = false;
    manager.Initialize([&initialised] { initialised = true; });
    harness.DrainUntil([&initialised] { return initialised; });
}

// Made once, kept until exit: its threads serve every input.
Harness& TheHarness() {
    static Harness& harness = *new Harness;
    return harness;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheHarness();
    std::atexit([] { TheHarness().RemoveFolder(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& harness = TheHarness();
    std::string body(reinterpret_cast<const char*>(data), size);
    const auto document = nlohmann::json::parse(body, nullptr, false);
    harness.Serve(std::move(body));
    harness.Forget();

    RemoteConfigClient client(harness.Http(), harness.Queue(), harness.Folder(), harness.Address(), &Now);
    RemoteConfigManager manager(client);
    Start(harness, manager);

    using Status = RemoteConfigClient::LastFetchStatus;
    const auto& info = client.Info();
    if (!document.is_object() || Levels(document) > 64) {
        if (info.status != Status::Failure ||
            info.reason != RemoteConfigClient::FetchFailureReason::Invalid) {
            std::abort();  // only an object is a configuration
        }
        if (manager.CanShowAds() || manager.getAdsGameID() || !manager.GetServerDetails().empty()) {
            std::abort();  // the defaults stay in force
        }
    } else {
        if (info.status != Status::Success || info.lastFetchTime != Now()) {
            std::abort();
        }
        const auto keys = client.Keys();
        for (const auto& [key, value] : document.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end() ||
                (value.is_string() && client.GetString(key) != value.get<std::string>())) {
                std::abort();  // every member is activated as it was sent
            }
        }
    }
    CheckGameId(manager, client);
    CheckAddresses(manager);

    // The next start has no network: it runs on what this one kept.
    RemoteConfigClient later(harness.Http(), harness.Queue(), harness.Folder(), "", &Now);
    RemoteConfigManager laterManager(later);
    Start(harness, laterManager);
    if (!SameValues(client, later) || later.Info().lastFetchTime != info.lastFetchTime ||
        laterManager.CanShowAds() != manager.CanShowAds() ||
        laterManager.getAdsGameID() != manager.getAdsGameID() ||
        laterManager.GetServerDetails() != manager.GetServerDetails()) {
        std::abort();  // a start that cannot fetch runs on what was activated
    }
    return 0;
}
