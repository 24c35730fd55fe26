/*
 * Lists the card image folders and puts together, for one card, the five image names needed to
 * draw it. The constructor fills all the lists, so a later request only parses the identifier,
 * finds the list for its suit and style, and picks entries by position. Only names are held here;
 * the pictures are loaded by whoever uses them. Because entries are picked by position, the
 * file-name order in each folder matters: an added or renamed file can shift the images of other
 * cards.
 */
#include "presentation/CardSpriteLoader.h"

#include <fmt/format.h>

#include <memory>

#include "common/core/MyLogger.h"
#include "platform/Files.h"
#include "presentation/CardArt.h"
#include "rules/Card.h"

namespace Playing {

namespace {

// The keys are the style numbers callers pass as `type`. The four-colour folder's key must stay
// equal to FOUR_COLOR_STYLE, or GetFourColorSpriteData looks under the wrong style.
const std::map<int, std::string>& StyleFolders() {
    static const std::map<int, std::string> folders = {{0, "Default"}, {1, "Type1"}, {2, "FourColor"}};
    return folders;
}

// Loaded in this order: club, diamond, heart, spade.
const std::vector<std::pair<CardSuit, std::string>>& SuitFolders() {
    static const std::vector<std::pair<CardSuit, std::string>> folders = {{CardSuit::CLUB, "Club"},
                                                                          {CardSuit::DIAMOND, "Diamond"},
                                                                          {CardSuit::HEART, "Heart"},
                                                                          {CardSuit::SPADE, "Spade"}};
    return folders;
}

// Bounds-checked access: in a list of 13, index 12 gives the last name, while 13 or -1 gives null.
// The pointer refers into the list itself, so it holds only as long as the list is not changed.
template <class List>
const std::string* Entry(const List& list, int index) {
    return (index >= 0 && static_cast<std::size_t>(index) < list.size())
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

// The loader belongs to the current CardArt, so callers must test for null and should not keep the
// pointer beyond that object's life.
CardSpriteLoader* CardSpriteLoader::GetInstance() {
    CardArt* art = CardArt::Current();
    return art != nullptr ? &art->Loader() : nullptr;
}

CardSpriteLoader::CardSpriteLoader(platform::Resources& resources) : mResources(resources) {
    background.backgrounds = LoadAllFromFolderPath("CardResources/BackGrounds/BlindCards");
    background.Icons = LoadAllFromFolderPath("CardResources/BackGrounds/Icons");
    // Four suits in three styles, with two folders each, make 24 lists beside the two background
    // ones. For hearts in style 2 the rank folder is
    // CardResources/CardComponents/FourColor/Ranks/Heart.
    for (const auto& [suit, suitFolder] : SuitFolders()) {
        for (const auto& [style, styleFolder] : StyleFolders()) {
            const std::string base = "CardResources/CardComponents/" + styleFolder + "/";
            componentResources.ranksSpriteForAllType[suit][style] =
                LoadAllFromFolderPath(base + "Ranks/" + suitFolder);
            componentResources.suitSpriteForAllType[suit][style] =
                LoadAllFromFolderPath(base + "Suits/" + suitFolder);
        }
    }
}

std::vector<std::string> CardSpriteLoader::LoadAllFromFolderPath(const std::string& path) const {
    std::vector<std::string> names;
    // The full path serves only for the listing. The stored names keep the resource path they were
    // asked with, which is the form CardWidget hands to LoadSprite.
    for (const auto& file : platform::Resources::ListImageFiles(mResources.PathOf(path))) {
        names.push_back(path + "/" + file);
    }
    Game::MyLogger::Log(this, [&] {
        return fmt::format("LoadAllFromFolderPath => path {0}\n=>DataList size={1}", path, names.size());
    });
    return names;
}

std::optional<CardWidgetSpriteData> CardSpriteLoader::GetFourColorSpriteData(
    const std::string& cardString) const {
    // Style 0 supplies the back and face base; only the rank, corner suit and centre images are
    // replaced below.
    std::optional<CardWidgetSpriteData> plain = GetWidgetSpriteData(0, cardString);
    const Card card = Card::FromString(cardString);
    const auto& ranks = componentResources.ranksSpriteForAllType;
    const auto& suits = componentResources.suitSpriteForAllType;
    // Uses find because the maps are const here and a suit or style without an entry must give
    // null, not a new empty list.
    const auto list = [&card](const auto& bySuit) -> const std::vector<std::string>* {
        const auto suit = bySuit.find(card.Suit);
        if (suit == bySuit.end())
            return nullptr;
        const auto style = suit->second.find(FOUR_COLOR_STYLE);
        return style == suit->second.end() ? nullptr : &style->second;
    };
    const auto* rankList = list(ranks);
    const auto* suitList = list(suits);
    const std::string* rank = rankList ? Entry(*rankList, card.Rank - 1) : nullptr;
    const std::string* mark = suitList ? Entry(*suitList, 1) : nullptr;
    const std::string* centre = suitList ? Entry(*suitList, 0) : nullptr;
    // Checked before anything is overwritten, so a card never mixes the two arts: it keeps the
    // complete Default record, or gets none if that was missing as well.
    if (!plain || !rank || !mark || !centre) {
        Game::MyLogger::LogError(this, "four-colour art incomplete for " + cardString);
        return plain;
    }
    plain->RankIcon = *rank;
    plain->SuitIcon = *mark;
    plain->CenterIcon = *centre;
    return plain;
}

// `type` is used in two ways: as the key of the rank and suit maps and as the position in the back
// and face lists. A style therefore needs its own back and face here, even if its rank and suit
// folders are full.
std::optional<CardWidgetSpriteData> CardSpriteLoader::GetWidgetSpriteData(
    int type, const std::string& cardString) const {
    const Card card = Card::FromString(cardString);
    const auto findList = [&](const auto& bySuit) -> const std::vector<std::string>* {
        const auto suit = bySuit.find(card.Suit);
        if (suit == bySuit.end())
            return nullptr;
        const auto style = suit->second.find(type);
        return style == suit->second.end() ? nullptr : &style->second;
    };
    const auto* ranks = findList(componentResources.ranksSpriteForAllType);
    const auto* suits = findList(componentResources.suitSpriteForAllType);
    const std::string* back = Entry(background.backgrounds, type);
    const std::string* face = Entry(background.Icons, type);
    // Ranks count from 1 and entries from 0, so rank 1 takes entry 0 and rank 13 entry 12; a rank
    // of 0 becomes -1 and finds nothing.
    const std::string* rank = ranks ? Entry(*ranks, card.Rank - 1) : nullptr;
    // In a suit folder the first file is the large centre picture and the second the corner mark.
    const std::string* mark = suits ? Entry(*suits, 1) : nullptr;
    const std::string* centre = suits ? Entry(*suits, 0) : nullptr;
    if (!back || !face || !rank || !mark || !centre) {
        Game::MyLogger::LogError(
            this, "card art incomplete for " + cardString + " in style " + std::to_string(type));
        return std::nullopt;
    }
    // The values follow the field order of CardWidgetSpriteData, with the suit mark before the
    // rank. All five are strings, so a swapped pair would still compile and show the wrong
    // picture.
    return CardWidgetSpriteData{*back, *face, *mark, *rank, *centre};
}

}  // namespace Playing
