#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/core/Vector2.h"
#include "platform/DriverTypes.h"
#include "platform/Elements.h"
#include "rules/Card.h"
#include "rules/CardSuit.h"
#include "rules/CardWidgetSpriteData.h"

namespace platform {
class Element;
class Image;
class Resources;
}  // namespace platform

namespace Game {
class BottomCardAnimationHandler;
class DoubleClickEventListener;
}  // namespace Game

namespace Playing {

class CardDragHandler;

// One of the 52 playing cards on the table: its identity, its face and back
// groups, a tint layer over both, and the touch parts that let the human
// play it. It lives on the root element of a card made from the "Card"
// template; every missing element of the template is skipped.
class CardWidget final : public platform::Component {
public:
    static constexpr int CardWidth = 193;
    static constexpr int CardHeight = 242;
    static constexpr float FLOAT_BOTTOM_SCALE = 1.0f;
    static constexpr float FLOAT_ROBOT_SCALE = 0.3f;
    static constexpr float FLOAT_CENTER_CARD_SCALE = 0.85f;
    static constexpr float BOTTOM_USER_SCALE = FLOAT_BOTTOM_SCALE;
    static constexpr float ROBOT_USER_SCALE = FLOAT_ROBOT_SCALE;
    static constexpr float CENTER_CARD_SCALE = FLOAT_CENTER_CARD_SCALE;
    static constexpr const char* TEMPLATE = "Card";

    // Finds the template's parts, adds the touch parts the template lacks and
    // clears the tint.
    CardWidget(platform::Element& owner, platform::Resources& resources);

    static Game::Vector2 GetCardSizeForGivenResolution() {
        return {static_cast<float>(CardWidth), static_cast<float>(CardHeight)};
    }

    // Identity, set only by SetString.
    std::string cardString;
    CardSuit Suit = CardSuit::NONE;
    int Rank = 0;

    // Takes the identity and its art, and lies face down on the deck point at 0.85.
    void SetString(const std::string& newCardString);
    void SetImage(const std::optional<CardWidgetSpriteData>& spriteData);
    // The four-colour deck's art (diamonds blue, clubs green) or the usual.
    void UseFourColors(bool on);
    void ResetToCenterPosition();
    void ShowFrontPanel();
    void ShowBackground();
    bool IsFaceUp() const;
    void SetColorFilter(const platform::Color& color);
    void ClearColorFilter();
    // The ring around a card that says "this seat laid me last"; it sits
    // behind the paper, so only its edge shows.
    void SetLastPlayMark(bool shown);
    bool HasLastPlayMark() const;
    // The gold ring of the keyboard's focus: the card shows the stage's focus
    // with it (it turns with the card) rather than the engine's ring.
    void SetKeyboardFocus(bool shown);
    bool HasKeyboardFocus() const;
    void OnFocusShown(bool shown) override { SetKeyboardFocus(shown); }
    bool ShowsOwnFocus() const override { return FocusOutline != nullptr; }
    // The card's index in the human's hand for the touch parts, and whether they listen.
    void SetBottomAnimationListener(int posIndex, bool activate);
    std::string ToString() const;
    // The card's value as the rules see it.
    Card Value() const { return {Suit, Rank}; }

    // The claims of the moves that place this card (see CardClaim): a new
    // move takes the next one, and only the latest may write the card.
    std::uint64_t TakeMotionClaim() { return ++mMotionClaims; }
    std::uint64_t LatestMotionClaim() const { return mMotionClaims; }

    // Where the deck lies; the table sets it from its layout (default: the layer's centre).
    void SetDeckPoint(Game::Vector2 point) { mDeckPoint = point; }

    platform::Element& Element() const { return Owner(); }
    platform::Element* BackgroundPanel = nullptr;
    platform::Element* FrontPanel = nullptr;
    platform::Image* BackgroundImage = nullptr;
    platform::Image* CardTypeIconImage = nullptr;
    platform::Image* CenterIcon = nullptr;
    platform::Image* TopSuitIcon = nullptr;
    platform::Image* BottomSuitIcon = nullptr;
    platform::Image* TopRankIcon = nullptr;
    platform::Image* BottomRankIcon = nullptr;
    platform::Element* TopTransparentLayer = nullptr;
    platform::Element* LastPlayOutline = nullptr;
    platform::Element* FocusOutline = nullptr;
    Game::BottomCardAnimationHandler* PointerFeedback = nullptr;
    Game::DoubleClickEventListener* DoubleTap = nullptr;
    CardDragHandler* Drag = nullptr;

private:
    void Assign(platform::Image* image, const std::string& sprite);

    platform::Resources& mResources;
    Game::Vector2 mDeckPoint;
    std::uint64_t mMotionClaims = 0;
};

}  // namespace Playing
