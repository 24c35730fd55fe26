/*
 * Joins a subject line with the version and a text with the store address into one message and
 * hands it to the platform.
 */
#include "shell/ShareController.h"

#include "platform/Application.h"
#include "services/AnalyticsManager.h"
#include "settings/AppDataManager.h"
#include "shell/RatingController.h"

namespace Game {

std::string ShareController::ShareSubject(const std::string& version) {
    return "Pellmara (v-" + version + ")";
}

std::string ShareController::ShareText(const std::string& storeAddress) {
    return "Download amazing card game Pellmara.\n\n " + storeAddress;
}

bool ShareController::Share(platform::Application& app) {
    // Logged before the development check, so a developer's click is logged although it shares
    // nothing.
    AnalyticsManager::LogEvent("Share Button Cliked");
    if (app.Device().development) {
        return false;  // a developer's clicks share nothing
    }
    const std::string subject = ShareSubject(AppDataManager::Instance().ApplicationVersion());
    const std::string text = ShareText(RatingController::StorePageAddress("https", app.Device().packageId));
    // The result of the platform call is passed straight back, so a failed hand-over reaches the
    // caller as false.
    return app.GetOutside().ShareText(subject + "\n" + text);
}

}  // namespace Game
