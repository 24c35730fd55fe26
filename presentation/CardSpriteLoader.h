#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/CardSuit.h"
#include "rules/CardWidgetSpriteData.h"

namespace platform {
class Resources;
}

namespace Playing {

// The card art folders, loaded once: backs, face bases, and per suit and card
// style the rank and suit images. It hands each card its art record and serves
// as the deck catalogue's art source.
class CardSpriteLoader {
public:
    struct Backgrounds {
        std::vector<std::string> backgrounds;  // card backs; entry k serves style k
        std::vector<std::string> Icons;        // card face bases; entry k serves style k
    };
    struct ComponentResources {
        // suit -> style -> images in file-name order
        std::map<CardSuit, std::map<int, std::vector<std::string>>> ranksSpriteForAllType;
        std::map<CardSuit, std::map<int, std::vector<std::string>>> suitSpriteForAllType;
    };

    // The running app's loader (its card art's, CardArt), loading every folder
    // on first use; null while no app runs.
    static CardSpriteLoader* GetInstance();

    // The image resource names of one folder, in file-name order.
    std::vector<std::string> LoadAllFromFolderPath(const std::string& path) const;
    // The art of one card in one style; none (and an error line) when a folder
    // holds fewer images than the card needs, which is a packaging error.
    std::optional<CardWidgetSpriteData> GetWidgetSpriteData(int type, const std::string& cardString) const;
    // The Default art with the four-colour deck's ranks and suits (spades
    // black, hearts red, diamonds blue, clubs green).
    std::optional<CardWidgetSpriteData> GetFourColorSpriteData(const std::string& cardString) const;
    static constexpr int FOUR_COLOR_STYLE = 2;  // its ranks and suits only; paper and back are Default's

    Backgrounds background;
    ComponentResources componentResources;

    // Loads every folder now; the app's is made by its CardArt.
    explicit CardSpriteLoader(platform::Resources& resources);

private:
    platform::Resources& mResources;
};

}  // namespace Playing
