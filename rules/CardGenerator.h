#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/CardWidgetSpriteData.h"

namespace Playing {

// The deck catalogue: the 52 identifiers in canonical deck order and the art
// record of each. The app's card art owns the one catalogue (CardArt, in the
// services); GetInstance() reaches it, and its art map is filled the first
// time it is reached.
class CardGenerator {
public:
    // Where art records come from: (art type, identifier) -> record, or none.
    // The card-art loader installs it; until then the art map stays empty.
    using ArtSource =
        std::function<std::optional<CardWidgetSpriteData>(int type, const std::string& cardString)>;

    // The identifiers; no art until it is reached through GetInstance.
    CardGenerator();

    // The running app's catalogue (its art map loaded with art type 0 on the
    // first call); with no app running, a fresh catalogue without art for
    // this one call.
    static CardGenerator& GetInstance();
    // The running app's catalogue takes the art source and reloads its map
    // (art type 0) if it was loaded.
    static void SetArtSource(ArtSource source);
    void UseArtSource(ArtSource source);
    // Fills the art map with art type 0 the first time it is called.
    void LoadArtOnce();

    // Canonical deck order: spades, hearts, clubs, diamonds, each ace to king.
    std::vector<std::string> CardStringList;
    std::map<std::string, CardWidgetSpriteData> cardSpriteDataMap;

    void LoadCardWidgetSpriteDataMap(int type);
    // The art record of an identifier, or none.
    std::optional<CardWidgetSpriteData> GetSpriteData(const std::string& cardString) const;

private:
    ArtSource mArtSource;
    bool mArtLoaded = false;
};

}  // namespace Playing
