/*
 * Controls how one card looks and whether it reacts to touch, by switching and filling the parts
 * of its element tree. The constructor finds the parts by name and adds the touch components;
 * SetString then gives the card its identity, art and starting place, and the other setters change
 * single aspects afterwards. Parts that were not found stay null and are tested before use, while
 * the three touch components exist from construction on and are used directly. Questions such as
 * IsFaceUp are answered from the elements themselves, so there is no second flag to keep in step.
 */
#include "presentation/CardWidget.h"

#include "platform/Elements.h"
#include "platform/Files.h"
#include "presentation/CardDragHandler.h"
#include "presentation/CardSpriteLoader.h"
#include "rules/Card.h"
#include "rules/CardGenerator.h"
#include "timing/BottomCardAnimationHandler.h"
#include "timing/DoubleClickEventListener.h"

namespace Playing {

namespace {

// Null means either that no element has this name or that the element carries no image; the
// setters treat both alike.
platform::Image* ImageOf(platform::Element& root, const char* name) {
    platform::Element* element = root.FindDescendant(name);
    return element ? element->GetComponent<platform::Image>() : nullptr;
}

}  // namespace

CardWidget::CardWidget(platform::Element& owner, platform::Resources& resources)
    : Component(owner), mResources(resources) {
    // These are plain pointers looked up once, so the parts must stay in the tree as long as the
    // widget uses them.
    BackgroundPanel = owner.FindDescendant("BackgroundPanel");
    FrontPanel = owner.FindDescendant("FrontPanel");
    if (FrontPanel != nullptr) {
        // The face's paper, tint and ink are drawn once into one image and
        // then moved and turned as one.
        FrontPanel->SetComposesChildren(true);
    }
    BackgroundImage = ImageOf(owner, "BackgroundImage");
    CardTypeIconImage = ImageOf(owner, "CardTypeIconImage");
    CenterIcon = ImageOf(owner, "CenterIcon");
    TopSuitIcon = ImageOf(owner, "TopSuitIcon");
    BottomSuitIcon = ImageOf(owner, "BottomSuitIcon");
    TopRankIcon = ImageOf(owner, "TopRankIcon");
    BottomRankIcon = ImageOf(owner, "BottomRankIcon");
    TopTransparentLayer = owner.FindDescendant("TopTransparentLayer");
    LastPlayOutline = owner.FindDescendant("LastPlayOutline");
    FocusOutline = owner.FindDescendant("FocusOutline");
    PointerFeedback = &owner.GetOrAddComponent<Game::BottomCardAnimationHandler>();
    DoubleTap = &owner.GetOrAddComponent<Game::DoubleClickEventListener>();
    Drag = &owner.GetOrAddComponent<CardDragHandler>();
    // Sets a known start, with no tint and neither ring showing, whatever state the template's
    // parts were in.
    ClearColorFilter();
    SetLastPlayMark(false);
    SetKeyboardFocus(false);
}

// The deck point must be set before this call, since a later SetDeckPoint does not move the card.
// Tint, rings and touch state are left as they were, so a reused card keeps them unless the caller
// resets them.
void CardWidget::SetString(const std::string& newCardString) {
    const Card card = Card::FromString(newCardString);  // throws on a malformed identifier, before any change
    Owner().SetName(newCardString);
    cardString = newCardString;
    Suit = card.Suit;
    Rank = card.Rank;
    // If no art comes back, SetImage changes nothing: the card has its new identity but still
    // shows the earlier pictures.
    SetImage(CardGenerator::GetInstance().GetSpriteData(newCardString));
    ResetToCenterPosition();
    ShowBackground();
    Owner().SetScale(CENTER_CARD_SCALE);
}

// An empty name leaves the present picture in place; it does not clear the image.
void CardWidget::Assign(platform::Image* image, const std::string& sprite) {
    if (image != nullptr && !sprite.empty()) {
        image->SetSprite(mResources.LoadSprite(sprite));
    }
}

void CardWidget::SetImage(const std::optional<CardWidgetSpriteData>& spriteData) {
    if (!spriteData) {
        return;
    }
    Assign(BackgroundImage, spriteData->CardBakgroundImage);
    Assign(CardTypeIconImage, spriteData->CardTypeImage);
    Assign(CenterIcon, spriteData->CenterIcon);
    // Corner images are filled in pairs: when the template has only one of the two, that one is
    // left untouched as well. The rank corners below follow the same rule.
    if (TopSuitIcon && BottomSuitIcon) {
        Assign(TopSuitIcon, spriteData->SuitIcon);
        Assign(BottomSuitIcon, spriteData->SuitIcon);
    }
    if (TopRankIcon && BottomRankIcon) {
        Assign(TopRankIcon, spriteData->RankIcon);
        Assign(BottomRankIcon, spriteData->RankIcon);
    }
}

// Reads cardString, so SetString has to come first. Switching off and having no loader both lead
// to the usual art. Only pictures change; the side that is up and the position stay.
void CardWidget::UseFourColors(bool on) {
    const CardSpriteLoader* loader = on ? CardSpriteLoader::GetInstance() : nullptr;
    SetImage(loader != nullptr ? loader->GetFourColorSpriteData(cardString)
                               : CardGenerator::GetInstance().GetSpriteData(cardString));
}

// Sets size and position but not scale or rotation. SetString adds the scale itself: 193 by 242 at
// 0.85 shows as about 164 by 206.
void CardWidget::ResetToCenterPosition() {
    Owner().SetSize(GetCardSizeForGivenResolution());
    Owner().SetPosition(mDeckPoint);
}

void CardWidget::ShowFrontPanel() {
    if (FrontPanel)
        FrontPanel->SetActive(true);
    if (BackgroundPanel)
        BackgroundPanel->SetActive(false);
}

void CardWidget::ShowBackground() {
    if (FrontPanel)
        FrontPanel->SetActive(false);
    if (BackgroundPanel)
        BackgroundPanel->SetActive(true);
}

// Without a front panel the answer is always false, even after ShowFrontPanel.
bool CardWidget::IsFaceUp() const {
    return FrontPanel != nullptr && FrontPanel->IsActiveSelf();
}

void CardWidget::SetColorFilter(const platform::Color& color) {
    if (TopTransparentLayer == nullptr) {
        return;
    }
    TopTransparentLayer->SetActive(true);
    if (auto* image = TopTransparentLayer->GetComponent<platform::Image>()) {
        image->SetColor(color);
    }
}

void CardWidget::ClearColorFilter() {
    if (TopTransparentLayer == nullptr) {
        return;
    }
    TopTransparentLayer->SetActive(false);
    // The colour is reset besides hiding the layer, so an old tint does not linger on it.
    if (auto* image = TopTransparentLayer->GetComponent<platform::Image>()) {
        image->SetColor(platform::Color{});
    }
}

void CardWidget::SetLastPlayMark(bool shown) {
    if (LastPlayOutline != nullptr) {
        LastPlayOutline->SetActive(shown);
    }
}

bool CardWidget::HasLastPlayMark() const {
    return LastPlayOutline != nullptr && LastPlayOutline->IsActiveSelf();
}

void CardWidget::SetKeyboardFocus(bool shown) {
    if (FocusOutline != nullptr) {
        FocusOutline->SetActive(shown);
    }
}

bool CardWidget::HasKeyboardFocus() const {
    return FocusOutline != nullptr && FocusOutline->IsActiveSelf();
}

// The double-tap and pointer parts each hold their own copy of the index, so call this again
// whenever the card's place in the hand changes. The index is stored even when `activate` is
// false; the drag part gets only the switch.
void CardWidget::SetBottomAnimationListener(int posIndex, bool activate) {
    DoubleTap->SetIndex(posIndex);
    DoubleTap->SetEnabled(activate);
    PointerFeedback->indexInBottomCards = posIndex;
    PointerFeedback->SetEnabled(activate);
    Drag->SetEnabled(activate);
}

std::string CardWidget::ToString() const {
    return cardString.empty() ? "NULL CARD" : cardString;
}

}  // namespace Playing
