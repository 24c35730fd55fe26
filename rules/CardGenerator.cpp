/*
 * Builds the list of card identifiers and fills a map from identifier to art record through a
 * replaceable source. The first GetInstance call with an app running loads the map, and a source
 * installed after that triggers a reload.
 */
#include "rules/CardGenerator.h"

#include <fmt/format.h>

#include "common/core/AppInstance.h"
#include "common/core/MyLogger.h"
#include "rules/Card.h"

namespace Playing {

CardGenerator::CardGenerator() {
    // Clubs come before diamonds here, unlike the suit enumeration.
    for (const auto suit : {CardSuit::SPADE, CardSuit::HEART, CardSuit::CLUB, CardSuit::DIAMOND}) {
        // A card's index is 13 times its suit's place in this order plus rank minus 1, so "H-7"
        // stands at 13 + 6 = 19.
        for (int rank = 1; rank <= 13; ++rank) {
            CardStringList.push_back(Card::MakeString(suit, rank));
        }
    }
}

CardGenerator& CardGenerator::GetInstance() {
    CardGenerator* installed = Game::AppInstance<CardGenerator>::Get();
    if (installed == nullptr) {
        thread_local CardGenerator none;
        // Replaced on each such call, so changes made through an earlier reference on this thread
        // are lost.
        none = CardGenerator();
        return none;
    }
    installed->LoadArtOnce();
    return *installed;
}

void CardGenerator::LoadArtOnce() {
    if (!mArtLoaded) {
        mArtLoaded = true;
        LoadCardWidgetSpriteDataMap(0);
    }
}

void CardGenerator::SetArtSource(ArtSource source) {
    // Looked up directly because GetInstance would load the map before the source is in place.
    // With no app running the source is dropped.
    if (CardGenerator* installed = Game::AppInstance<CardGenerator>::Get()) {
        installed->UseArtSource(std::move(source));
    }
}

void CardGenerator::UseArtSource(ArtSource source) {
    mArtSource = std::move(source);
    if (mArtLoaded) {
        LoadCardWidgetSpriteDataMap(0);
    }
}

void CardGenerator::LoadCardWidgetSpriteDataMap(int type) {
    Game::MyLogger::Log(this, [&] { return fmt::format("LoadCardWidgetSpriteDataMap {0}", type); });
    const ArtSource& source = mArtSource;
    for (std::size_t ipos = 0; ipos < CardStringList.size(); ++ipos) {
        Game::MyLogger::Log(this, [&] { return fmt::format("LoadCardWidgetSpriteDataMap=>ipos={0}", ipos); });
        if (!source) {
            continue;
        }
        // An identifier without a record keeps the entry from an earlier load, since the map is
        // not cleared first.
        if (auto record = source(type, CardStringList[ipos])) {
            cardSpriteDataMap[CardStringList[ipos]] = std::move(*record);
        }
    }
}

std::optional<CardWidgetSpriteData> CardGenerator::GetSpriteData(const std::string& cardString) const {
    const auto found = cardSpriteDataMap.find(cardString);
    if (found == cardSpriteDataMap.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace Playing
