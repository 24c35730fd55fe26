#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Game {

// The advertising front the game calls. Until the advertising service is
// built, no advertisement is ever shown: every request completes at once.
class AdsManager {
public:
    static constexpr const char* ScoreboardInterstitial = "scoreboardInterstitial";

    // Shows a full-screen advertisement for the placement (none: the default
    // placement) and calls onClosed when it has closed, or at once when none can be shown.
    static void ShowInterstitial(const std::optional<std::string>& placementId,
                                 std::function<void()> onClosed);
};

}  // namespace Game
