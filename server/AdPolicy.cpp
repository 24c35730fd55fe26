/*
 * Carries the advertising choices between the settings table's text map, the dashboard's form and
 * the AdPolicy fields. Reading settings is lenient and falls back to the defaults, while reading a
 * form is strict and stops at the first error. ToSettings writes the same six keys that
 * FromSettings reads, so a key renamed in one must be renamed in the other.
 */
#include "server/AdPolicy.h"

#include <algorithm>
#include <limits>

#include "server/RemoteDocument.h"

namespace Server {

namespace {

constexpr int MAX_GAP_MINUTES = 24 * 60;

bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A missing key keeps the fallback, but a key that is present counts as on only with the exact
// text "on": "ON" or "1" turn it off.
bool On(const std::map<std::string, std::string>& settings, const char* key, bool fallback) {
    const auto found = settings.find(key);
    return found == settings.end() ? fallback : found->second == "on";
}

}  // namespace

AdPolicy AdPolicy::FromSettings(const std::map<std::string, std::string>& settings) {
    AdPolicy policy;
    policy.showAds = On(settings, "show_ads", policy.showAds);
    policy.video = On(settings, "ads.video", policy.video);
    policy.scoreboardInterstitial = On(settings, "ads.scoreboardInterstitial", policy.scoreboardInterstitial);
    policy.defaultBanner = On(settings, "ads.defaultBanner", policy.defaultBanner);
    if (const auto id = settings.find("game_id"); id != settings.end()) {
        policy.gameId = id->second;
    }
    // Text that is not all digits leaves the default gap; the limit of five digits keeps std::stoi
    // from overflowing.
    if (const auto gap = settings.find("interstitial_gap_minutes");
        gap != settings.end() && AllDigits(gap->second) && gap->second.size() <= 5) {
        policy.interstitialGapMinutes = std::stoi(gap->second);
    }
    return policy;
}

std::map<std::string, std::string> AdPolicy::ToSettings() const {
    const auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    return {{"show_ads", onOff(showAds)},
            {"game_id", gameId},
            {"ads.video", onOff(video)},
            {"ads.scoreboardInterstitial", onOff(scoreboardInterstitial)},
            {"ads.defaultBanner", onOff(defaultBanner)},
            {"interstitial_gap_minutes", std::to_string(interstitialGapMinutes)}};
}

std::string AdPolicy::FromForm(const Form& form, AdPolicy& out) {
    AdPolicy policy;
    // A cleared box is simply absent from the form, so absence means off here, not the default as
    // in FromSettings.
    policy.showAds = form.count("show_ads") != 0;
    policy.video = form.count("ad_video") != 0;
    policy.scoreboardInterstitial = form.count("ad_scoreboardInterstitial") != 0;
    policy.defaultBanner = form.count("ad_defaultBanner") != 0;
    const auto id = form.find("game_id");
    policy.gameId = id == form.end() ? std::string() : id->second;
    if (!policy.gameId.empty() && !EncodeGameId(policy.gameId)) {
        return "the game id must be a number of 7 to 10 digits that stays below 2147483647 once encoded";
    }
    const auto gap = form.find("interstitial_gap_minutes");
    if (gap == form.end() || !AllDigits(gap->second) || gap->second.size() > 5 ||
        std::stoi(gap->second) > MAX_GAP_MINUTES) {
        return "the interstitial gap must be a whole number of minutes from 0 to 1440";
    }
    policy.interstitialGapMinutes = std::stoi(gap->second);
    // Assigned only after every check has passed, so a refused form leaves the caller's policy as
    // it was.
    out = policy;
    return {};
}

// An unknown placement is off. showAds is not consulted, so a caller that wants the master switch
// must test it too.
bool AdPolicy::PlacementOn(const std::string& placement) const {
    if (placement == "video") {
        return video;
    }
    if (placement == "scoreboardInterstitial") {
        return scoreboardInterstitial;
    }
    return placement == "defaultBanner" && defaultBanner;
}

}  // namespace Server
