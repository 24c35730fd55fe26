/*
 * Turns the table's scene markers and the current screen width into card positions. The
 * constructor looks the five centre markers up once and keeps references; the position getters
 * read a marker when called, so a marker moved later is followed. Hand layouts go to
 * CardLayoutGeometry, and the bottom hand's also needs the width that BottomLayoutWidth works out
 * from the callbacks. Showing and hiding touches the four suit markers, never the deck marker.
 */
#include "presentation/CardPositionHelper.h"

#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "presentation/CardLayoutGeometry.h"

namespace Playing {

namespace {

// A name that is not found gives an empty reference instead of an error, so the helper can be
// built on a scene that lacks a marker; PositionOf and SetShown test for that case.
platform::ElementRef RefOf(platform::Element& root, const char* name) {
    platform::Element* element = root.FindDescendant(name);
    return element ? element->Ref() : platform::ElementRef();
}

}  // namespace

CardPositionHelper::CardPositionHelper(platform::Element& sceneRoot)
    : mDeck(RefOf(sceneRoot, "CenterBaseCardPosition")),
      mHeart(RefOf(sceneRoot, "CenterHeartBaseCard")),
      mDiamond(RefOf(sceneRoot, "CenterDiamondBaseCard")),
      mSpade(RefOf(sceneRoot, "CenterSpadeBaseCard")),
      mClub(RefOf(sceneRoot, "CenterClubBaseCard")) {}

// With 1000 measured pixels, a window now 800 wide and a scale of 0.5, the result is 400.
float CardPositionHelper::BottomLayoutWidth() const {
    const float scale = mPixelToLayer ? mPixelToLayer() : 1.0f;
    float pixels = mMeasuredPixels ? mMeasuredPixels() : 0.0f;
    // The measured width acts as a gate: while it is 0 the window is not asked and the width stays
    // 0, even if the window already has a size.
    if (pixels > 0.0f && mWindowPixels) {
        pixels = mWindowPixels();  // a resized window: the measurement of the start is stale
    }
    return pixels * scale;
}

std::vector<Game::Vector2> CardPositionHelper::GetBottomUserCardsPosition(Game::Vector2 CardSize,
                                                                          Game::Vector2 baseCardPosition,
                                                                          int TotalCards) const {
    return CardLayoutGeometry::GetBottomUserCardsInRows(CardSize, baseCardPosition, TotalCards,
                                                        BottomLayoutWidth(), mBottomRows, mBottomWidthShare);
}

// The row count and share from SetBottomHandShape are not passed on here, so these offsets do not
// change with them, unlike the points of GetBottomUserCardsPosition.
std::vector<float> CardPositionHelper::GetLeftMarginBottomUserCards(float CardWidth, int TotalCards) const {
    return CardLayoutGeometry::GetLeftMarginBottomUserCards(CardWidth, TotalCards, BottomLayoutWidth());
}

std::vector<Game::Vector2> CardPositionHelper::GetRobotUserCardPositions(Game::Vector2 baseCardPosition,
                                                                         Game::Vector2 CardSize,
                                                                         int TotalCards) const {
    return CardLayoutGeometry::GetRobotUserCardPositions(baseCardPosition, CardSize, TotalCards);
}

// The log line is written before the marker is looked at, so it appears for a missing marker too.
// The caller then gets a default Vector2 and cannot tell it from a real position.
Game::Vector2 CardPositionHelper::PositionOf(const platform::ElementRef& marker, const char* logName) const {
    Game::MyLogger::Log(this, logName);
    platform::Element* element = marker.Get();
    return element ? element->Position() : Game::Vector2{};
}

Game::Vector2 CardPositionHelper::GetCenterBaseCardPosition() const {
    return PositionOf(mDeck, "GetCenterBaseCardPosition");
}
Game::Vector2 CardPositionHelper::GetCenterHeartBasePosition() const {
    return PositionOf(mHeart, "CenterHeartBasePosition");
}
Game::Vector2 CardPositionHelper::GetCenterDiamondBasePosition() const {
    return PositionOf(mDiamond, "CenterDiamondBasePosition");
}
Game::Vector2 CardPositionHelper::GetCenterSpadeBasePosition() const {
    return PositionOf(mSpade, "CenterSpadeBasePosition");
}
Game::Vector2 CardPositionHelper::GetCenterClubBasePosition() const {
    return PositionOf(mClub, "CenterClubBasePosition");
}

void CardPositionHelper::SetShown(const platform::ElementRef& marker, bool shown) {
    if (platform::Element* element = marker.Get()) {
        element->SetActive(shown);
    }
}

// Passing true also brings back a placeholder that one of the single Hide methods had switched
// off, because no record is kept of those calls.
void CardPositionHelper::HandleCenterBaseCardVisibilty(bool visibility) {
    SetShown(mClub, visibility);
    SetShown(mHeart, visibility);
    SetShown(mDiamond, visibility);
    SetShown(mSpade, visibility);
}

void CardPositionHelper::HideClubBackCard() {
    SetShown(mClub, false);
}
void CardPositionHelper::HideHeartBackCard() {
    SetShown(mHeart, false);
}
void CardPositionHelper::HideDiamondBackCard() {
    SetShown(mDiamond, false);
}
void CardPositionHelper::HideSpadaeBackCard() {
    SetShown(mSpade, false);
}

}  // namespace Playing
