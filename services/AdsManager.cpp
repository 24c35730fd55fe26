#include "services/AdsManager.h"

#include "common/core/MyLogger.h"

namespace Game {

void AdsManager::ShowInterstitial(const std::optional<std::string>& placementId,
                                  std::function<void()> onClosed) {
    MyLogger::Log(nullptr, [&] {
        return "ShowInterstitial " + placementId.value_or("default") + ": no advertisement";
    });
    if (onClosed) {
        onClosed();
    }
}

}  // namespace Game
