#include "rules/CardGenerator.h"

#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "rules/Card.h"

namespace Playing {

namespace {

CardGenerator::ArtSource& InstalledArtSource() {
    static CardGenerator::ArtSource source;
    return source;
}

std::optional<CardGenerator>& TheInstance() {
    static std::optional<CardGenerator> instance;
    return instance;
}

}  // namespace

CardGenerator::CardGenerator() {
    // Clubs come before diamonds here, unlike the suit enumeration.
    for (const auto suit : {CardSuit::SPADE, CardSuit::HEART, CardSuit::CLUB, CardSuit::DIAMOND}) {
        for (int rank = 1; rank <= 13; ++rank) {
            CardStringList.push_back(Card::MakeString(suit, rank));
        }
    }
}

CardGenerator& CardGenerator::GetInstance() {
    auto& instance = TheInstance();
    if (!instance) {
        instance.emplace(CardGenerator());
        instance->LoadCardWidgetSpriteDataMap(0);
    }
    return *instance;
}

void CardGenerator::SetArtSource(ArtSource source) {
    InstalledArtSource() = std::move(source);
    if (auto& instance = TheInstance()) {
        instance->LoadCardWidgetSpriteDataMap(0);
    }
}

void CardGenerator::LoadCardWidgetSpriteDataMap(int type) {
    Game::MyLogger::Log(this, [&] { return fmt::format("LoadCardWidgetSpriteDataMap {0}", type); });
    const auto& source = InstalledArtSource();
    for (std::size_t ipos = 0; ipos < CardStringList.size(); ++ipos) {
        Game::MyLogger::Log(this, [&] { return fmt::format("LoadCardWidgetSpriteDataMap=>ipos={0}", ipos); });
        if (!source) {
            continue;
        }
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
