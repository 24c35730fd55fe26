#pragma once

#include <functional>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"

namespace platform {
class Element;
}

namespace Playing {

// The table's layout service: where the hands' cards go (the formulas of
// CardLayoutGeometry fed with the layout's markers) and the fixed points of the
// table centre, with the four placeholder cards that mark the suit points.
class CardPositionHelper {
public:
    // Finds the five centre markers below the scene root.
    explicit CardPositionHelper(platform::Element& sceneRoot);

    // The bottom hand spans a share of the screen width, which is measured in
    // pixels; this converts pixels to card-layer units (1 when never set).
    void SetPixelToLayerScale(std::function<float()> pixelToLayer) {
        mPixelToLayer = std::move(pixelToLayer);
    }
    // Once the screen is measured, the hand follows the window's width as it is now.
    void SetWindowPixelWidth(std::function<float()> pixels) { mWindowPixels = std::move(pixels); }
    // The app's measured screen width in pixels (0 until measured); none: never measured.
    void SetMeasuredScreenWidth(std::function<float()> pixels) { mMeasuredPixels = std::move(pixels); }
    float BottomLayoutWidth() const;
    // How many rows the bottom hand may take and the share of the width it spans
    // (the table's arrangement for the window's shape says).
    void SetBottomHandShape(int rows, float widthShare) {
        mBottomRows = rows;
        mBottomWidthShare = widthShare;
    }

    std::vector<Game::Vector2> GetBottomUserCardsPosition(Game::Vector2 CardSize,
                                                          Game::Vector2 baseCardPosition,
                                                          int TotalCards) const;
    std::vector<float> GetLeftMarginBottomUserCards(float CardWidth, int TotalCards) const;
    std::vector<Game::Vector2> GetRobotUserCardPositions(Game::Vector2 baseCardPosition,
                                                         Game::Vector2 CardSize, int TotalCards) const;

    Game::Vector2 GetCenterBaseCardPosition() const;
    Game::Vector2 GetCenterHeartBasePosition() const;
    Game::Vector2 GetCenterDiamondBasePosition() const;
    Game::Vector2 GetCenterSpadeBasePosition() const;
    Game::Vector2 GetCenterClubBasePosition() const;

    void HandleCenterBaseCardVisibilty(bool visibility);
    void HideClubBackCard();
    void HideHeartBackCard();
    void HideDiamondBackCard();
    void HideSpadaeBackCard();

private:
    Game::Vector2 PositionOf(const platform::ElementRef& marker, const char* logName) const;
    static void SetShown(const platform::ElementRef& marker, bool shown);

    platform::ElementRef mDeck;
    platform::ElementRef mHeart;
    platform::ElementRef mDiamond;
    platform::ElementRef mSpade;
    platform::ElementRef mClub;
    std::function<float()> mPixelToLayer;
    std::function<float()> mWindowPixels;
    std::function<float()> mMeasuredPixels;
    int mBottomRows = 1;
    float mBottomWidthShare = 0.75f;
};

}  // namespace Playing
