#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/StandIns.h"

namespace Game {

// The game's remote settings: the advertising switch and game id, and the
// backend's server data. Registers the defaults, fetches and activates once
// per start, and reads the keys; before activation the readers give the
// defaults (or what an earlier run activated).
class RemoteConfigManager {
public:
    static constexpr const char* _TAG = "** Zephrin RemoteConfig Manager **";
    static constexpr long long GAME_ID_OFFSET = 4711000;
    enum class FetchTaskStatus { Canceled, Faulted, Completed };

    explicit RemoteConfigManager(platform::RemoteConfigClient& client);

    // `done` runs (on the main thread) once the defaults are set and the
    // fetch has been handled, whatever its outcome.
    void Initialize(std::function<void()> done);
    void FetchDataAsync(std::function<void()> done);
    void FetchComplete(FetchTaskStatus fetchTask);
    void DisplayAllKeys();

    bool CanShowAds();
    std::optional<std::string> getAdsGameID();
    std::optional<std::string> DecryptGameId(const std::optional<std::string>& valueFromRemote);
    std::string GetServerDetails();

private:
    platform::RemoteConfigClient& mClient;
};

}  // namespace Game
