/*
 * Gives the catalogue a callback for its art, so the sprite loader is created at the first request
 * and reused afterwards.
 */
#include "presentation/CardArt.h"

#include "presentation/CardSpriteLoader.h"

namespace Playing {

CardArt::CardArt(platform::Resources& resources) : mResources(resources) {
    mCatalogue.UseArtSource([this](int type, const std::string& cardString) {
        return Loader().GetWidgetSpriteData(type, cardString);
    });
}

// Defined here, where CardSpriteLoader is complete, as unique_ptr needs to delete it.
CardArt::~CardArt() = default;

CardSpriteLoader& CardArt::Loader() {
    if (!mLoader) {
        mLoader = std::make_unique<CardSpriteLoader>(mResources);
    }
    return *mLoader;
}

}  // namespace Playing
