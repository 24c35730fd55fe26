/*
 * Builds the whole gallery in its constructor: the background sprite first, then one card widget
 * for each string of the catalogue's deck, placed in rows under a scaled container. A missing
 * background is skipped, while a missing container leaves the gallery without cards.
 */
#include "presentation/CardGalleryController.h"

#include "platform/Application.h"
#include "platform/Elements.h"
#include "presentation/CardWidget.h"
#include "rules/CardGenerator.h"
#include "settings/ColorManger.h"
#include "settings/ScreenBackground.h"

namespace Playing {

namespace {

// In the container's own units; the container is scaled down to fit the deck,
// so each card keeps scale 1 and its press feedback grows it from there.
constexpr int COLUMNS = 13;
constexpr float COLUMN_STEP = 203.0f;
constexpr float ROW_STEP = 278.0f;
constexpr float TOP_ROW_Y = 400.0f;

bool LiesFaceDown(std::size_t index) {
    // The last column of every odd row, counting from 0: in a deck of 52, indexes 25 and 51.
    return index % 13 == 12 && index / 13 % 2 == 1;
}
bool IsHinted(std::size_t index) {
    return index % 13 == 6;
}

}  // namespace

CardGalleryController::CardGalleryController(platform::Element& sceneRoot, platform::Application& app)
    : Component(sceneRoot) {
    if (platform::Element* background = sceneRoot.FindChild("ImageBackground")) {
        const auto sprite = Game::ScreenBackgroundController::WithBakedBackgrounds().GetBackgroundSprite();
        if (auto* image = background->GetComponent<platform::Image>(); image && sprite) {
            image->SetSprite(app.GetResources().LoadSprite(*sprite));
        }
    }
    platform::Element* container = sceneRoot.FindChild("CardsParentContainer");
    if (container == nullptr) {
        return;
    }
    // Scaling the container leaves the positions below in unscaled units.
    container->SetScale(CARD_SCALE);
    const auto& deck = CardGenerator::GetInstance().CardStringList;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        platform::Element* element = app.Layouts().Instantiate(CardWidget::TEMPLATE, *container);
        if (element == nullptr) {
            // Stops the layout; mCards keeps the widgets finished before this one.
            return;  // the loader has logged why
        }
        auto& card = element->AddComponent<CardWidget>(app.GetResources());
        card.SetString(deck[i]);
        const auto column = static_cast<float>(i % COLUMNS);
        const auto row = static_cast<float>(i / COLUMNS);
        // Columns are centred on x = 0: column 0 lies at (0 - 6) * 203 = -1218 and column 12 at
        // 1218. Rows go down from 400, so row 3 lies at 400 - 3 * 278 = -434.
        element->SetPosition({(column - (COLUMNS - 1) / 2.0f) * COLUMN_STEP, TOP_ROW_Y - row * ROW_STEP});
        element->SetScale(CardWidget::FLOAT_BOTTOM_SCALE);
        // Cards left face down get no bottom animation listener either.
        if (!LiesFaceDown(i)) {
            card.ShowFrontPanel();
            card.SetBottomAnimationListener(static_cast<int>(i), true);
        }
        if (IsHinted(i)) {
            card.SetColorFilter(Game::ColorManger::CardHintYellow);
        }
        mCards.push_back(&card);
    }
}

}  // namespace Playing
