#pragma once

#include <memory>

#include "common/core/AppInstance.h"
#include "rules/CardGenerator.h"

namespace platform {
class Resources;
}

namespace Playing {

class CardSpriteLoader;

// One app's card art: the deck catalogue and the loader of the art folders,
// which is made (and reads every folder) the first time art is asked for. The
// app's services own one; the class-wide names (CardGenerator::GetInstance(),
// CardSpriteLoader::GetInstance()) reach it while it lives.
class CardArt {
public:
    explicit CardArt(platform::Resources& resources);
    ~CardArt();
    CardArt(const CardArt&) = delete;
    CardArt& operator=(const CardArt&) = delete;

    // The running app's card art; null while none runs.
    static CardArt* Current() { return Game::AppInstance<CardArt>::Get(); }

    // The catalogue, its art map loaded on first use (as GetInstance() does).
    CardGenerator& Catalogue() {
        mCatalogue.LoadArtOnce();
        return mCatalogue;
    }
    CardSpriteLoader& Loader();

private:
    platform::Resources& mResources;
    CardGenerator mCatalogue;
    std::unique_ptr<CardSpriteLoader> mLoader;
    Game::AppInstance<CardGenerator>::Scope mCatalogueScope{mCatalogue};
    Game::AppInstance<CardArt>::Scope mScope{*this};
};

}  // namespace Playing
