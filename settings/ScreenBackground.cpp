/*
 * The chosen colour lives in the preferences as a text key; the controller keeps only the list of
 * images and reads the key again for each query. A query turns the key into an enum value and then
 * into a list item. A change just stores the next key, so the following query picks it up without
 * the two being connected.
 */
#include "settings/ScreenBackground.h"

#include "services/AnalyticsManager.h"
#include "settings/LocalDataPreferenceManager.h"

namespace Game {

namespace {

// The match is exact and case-sensitive: "red" gives RED, while "Red" or an empty key gives none.
std::optional<EScreenBackgroundColor> ColorFromKey(const std::string& key) {
    if (key == ScreenBackgroundPreferenceManager::KeyRed)
        return EScreenBackgroundColor::RED;
    if (key == ScreenBackgroundPreferenceManager::KeyGreen)
        return EScreenBackgroundColor::GREEN;
    if (key == ScreenBackgroundPreferenceManager::KeyBlue)
        return EScreenBackgroundColor::BLUE;
    if (key == ScreenBackgroundPreferenceManager::KeyPurple)
        return EScreenBackgroundColor::PURPLE;
    return std::nullopt;
}

}  // namespace

std::string ScreenBackgroundPreferenceManager::GetTableColor() {
    // Red is the answer while no colour has been stored.
    return LocalDataPreferenceManager::GetString(KeyBackgroundColor, KeyRed);
}

void ScreenBackgroundPreferenceManager::ChangeTableTo(const std::string& newValue) {
    // The value is stored unchecked; a key outside the four later yields no image and stops the
    // cycling.
    AnalyticsManager::LogEvent("SCREEN_BACKGROUND", {{"Color", newValue}, {"event", std::string("Changed")}});
    LocalDataPreferenceManager::SetString(KeyBackgroundColor, newValue);
}

ScreenBackgroundController::ScreenBackgroundController(std::vector<ScreenBackgroundItem> backgrounds)
    : mBackgrounds(std::move(backgrounds)) {
    // Keeps the list non-empty, which GetBackgroundByColor relies on when it falls back to
    // front().
    if (mBackgrounds.empty()) {
        // A background list is configuration; an empty one would leave nothing to show.
        mBackgrounds.push_back({EScreenBackgroundColor::RED, "Backgrounds/red.png"});
    }
}

ScreenBackgroundController ScreenBackgroundController::WithBakedBackgrounds() {
    return ScreenBackgroundController({{EScreenBackgroundColor::RED, "Backgrounds/red.png"},
                                       {EScreenBackgroundColor::GREEN, "Backgrounds/green.png"},
                                       {EScreenBackgroundColor::BLUE, "Backgrounds/blue.png"},
                                       {EScreenBackgroundColor::PURPLE, "Backgrounds/purple.png"}});
}

// The reference points into the controller's own list, so it must not be kept longer than the
// controller. With a list of red alone, asking for BLUE returns the red item.
const ScreenBackgroundItem& ScreenBackgroundController::GetBackgroundByColor(
    EScreenBackgroundColor color) const {
    for (const auto& item : mBackgrounds) {
        if (item.color == color) {
            return item;
        }
    }
    return mBackgrounds.front();
}

void ScreenBackgroundController::ChangeToNextBackground() {
    using P = ScreenBackgroundPreferenceManager;
    // Read once into a copy, so one call moves exactly one step: a stored "blue" becomes "purple"
    // and is not compared again.
    const std::string current = P::GetTableColor();
    if (current == P::KeyRed) {
        P::ChangeTableTo(P::KeyGreen);
    } else if (current == P::KeyGreen) {
        P::ChangeTableTo(P::KeyBlue);
    } else if (current == P::KeyBlue) {
        P::ChangeTableTo(P::KeyPurple);
    } else if (current == P::KeyPurple) {
        P::ChangeTableTo(P::KeyRed);
    }
}

std::optional<std::string> ScreenBackgroundController::GetBackgroundSprite() const {
    return GetBackgroundSpriteOf(ScreenBackgroundPreferenceManager::GetTableColor());
}

std::optional<std::string> ScreenBackgroundController::GetBackgroundSpriteOf(
    const std::string& colorKey) const {
    const auto color = ColorFromKey(colorKey);
    // Only an unknown key ends here. A known colour missing from the list still gets an image,
    // that of the first item.
    if (!color) {
        return std::nullopt;
    }
    return GetBackgroundByColor(*color).sprite;
}

}  // namespace Game
