#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/CardWidgetSpriteData.h"

namespace Playing {

// The deck catalogue: the 52 identifiers in canonical deck order and the art
// record of each. One shared instance, built on first use and never replaced.
class CardGenerator {
public:
    // Where art records come from: (art type, identifier) -> record, or none.
    // The card-art loader installs it; until then the art map stays empty.
    using ArtSource =
        std::function<std::optional<CardWidgetSpriteData>(int type, const std::string& cardString)>;

    static CardGenerator& GetInstance();
    // Installs the art source and, if the catalogue exists, reloads its map with art type 0.
    static void SetArtSource(ArtSource source);

    // Canonical deck order: spades, hearts, clubs, diamonds, each ace to king.
    std::vector<std::string> CardStringList;
    std::map<std::string, CardWidgetSpriteData> cardSpriteDataMap;

    void LoadCardWidgetSpriteDataMap(int type);
    // The art record of an identifier, or none.
    std::optional<CardWidgetSpriteData> GetSpriteData(const std::string& cardString) const;

private:
    CardGenerator();
};

}  // namespace Playing
