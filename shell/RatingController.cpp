/*
 * Asks the player for a rating and opens the app's store page. OpenRatePop shows a three-answer
 * popup, each answer is logged and stored as the KeyIsRated flag, and that flag decides whether
 * later automatic prompts appear. Only the rating answer goes on to OpenRateLink, which can also
 * be called directly.
 */
#include "shell/RatingController.h"

#include <cstdlib>

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "presentation/GameServices.h"
#include "presentation/screens/DialogController.h"
#include "services/AnalyticsManager.h"
#include "services/OpenHyperlinks.h"
#include "settings/LocalDataPreferenceManager.h"

namespace Game {

namespace {

using Prefs = LocalDataPreferenceManager;

constexpr const char* RATE_MESSAGE =
    "If you enjoy playing this game.\nWould you taking moment to rate it?\nit wont's take more than one "
    "minute.\nThanks for your support!";

void LogAnswer(bool openFromButtonClick, const char* rated) {
    std::vector<AnalyticsParameter> parameters{
        {"Open From Button Clicked", std::string(openFromButtonClick ? "True" : "False")}};
    // The number of games played is added only for automatic prompts, not when the player opened
    // the dialog from a button.
    if (!openFromButtonClick) {
        parameters.push_back(
            {"Games Played", std::int64_t{Prefs::GetInt(Prefs::KeyGamesPlayed, Prefs::default_GamesPlayed)}});
    }
    parameters.push_back({"Rated", std::string(rated)});
    AnalyticsManager::LogEvent("RATE_DIALOG", std::move(parameters));
}

}  // namespace

// The environment is read on each call, and a variable that is set but empty counts as unset.
std::string RatingController::StoreHost() {
    const char* host = std::getenv("PELLMARA_STORE_HOST");
    return host != nullptr && *host != '\0' ? std::string(host) : std::string(DEFAULT_STORE_HOST);
}

std::string RatingController::StorePageAddress(const std::string& scheme, const std::string& packageId) {
    if (packageId.empty()) {
        return {};
    }
    return scheme + "://" + StoreHost() + "/store/apps/details?id=" + packageId;
}

void RatingController::OpenRatePop(GameServices& services, bool openFromButtonClick) {
    // A prompt the player opens from a button is shown even after rating.
    if (!openFromButtonClick && Prefs::GetBool(Prefs::KeyIsRated, Prefs::default_IsRated)) {
        return;
    }
    platform::Application& app = services.App();
    // The last callback holds app by reference, so the application has to outlive the popup.
    services.Dialogs().OpenAlertPopup(
        "Rate " + app.Device().productName, RATE_MESSAGE, "Remind Me Later", "No, Thanks", "Rate it now", {},
        [openFromButtonClick] {
            LogAnswer(openFromButtonClick, "Remind me later");
            // Clears the flag even if it was set by an earlier rating, so automatic prompts can
            // come back; "No, Thanks" does the same.
            Prefs::SetBool(Prefs::KeyIsRated, false);
        },
        [openFromButtonClick] {
            LogAnswer(openFromButtonClick, "No, Thanks");
            Prefs::SetBool(Prefs::KeyIsRated, false);
        },
        [openFromButtonClick, &app] {
            LogAnswer(openFromButtonClick, "Rate it Now");
            // Stored before the link opens, so choosing to rate counts whether or not the page can
            // be reached.
            Prefs::SetBool(Prefs::KeyIsRated, true);
            OpenRateLink(app);
        });
}

void RatingController::OpenRateLink(platform::Application& app) {
    const std::string address = StorePageAddress("http", app.Device().packageId);
    // StorePageAddress returns an empty string when the device has no packageId, and then nothing
    // is logged as opened.
    if (address.empty()) {
        MyLogger::LogWarning(nullptr, "OpenRateLink => Unable to open URL, invalid OS");
        return;
    }
    AnalyticsManager::LogEvent("Rating Opened", {{"Plateform", app.Device().platformName}, {"URL", address}});
    OpenHyperlinks::OpenURL(app, address);
}

}  // namespace Game
