#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "server/FormDecoder.h"

namespace Server {

// What the makers decide about advertising, kept in the settings table: the
// remote master switch and game id, each placement on or off, and the least
// time between two full-screen advertisements on one device.
struct AdPolicy {
    bool showAds = true;
    std::string gameId = "3000001";
    bool video = true;
    bool scoreboardInterstitial = true;
    bool defaultBanner = true;
    int interstitialGapMinutes = 3;

    static AdPolicy FromSettings(const std::map<std::string, std::string>& settings);
    std::map<std::string, std::string> ToSettings() const;

    // Reads the dashboard's form (check boxes are present when on). Returns the
    // error text, or empty text.
    static std::string FromForm(const Form& form, AdPolicy& out);

    bool PlacementOn(const std::string& placement) const;
};

}  // namespace Server
