#pragma once

// The deck as the card benchmarks draw it, on the desktop and in a page alike:
// the 52 cards made from the card template on the scene, face up.
#include <vector>

#include "platform/Application.h"
#include "platform/elements/Element.h"
#include "platform/layouts/LayoutLoader.h"
#include "presentation/CardWidget.h"
#include "rules/CardGenerator.h"

namespace CardBench {

inline std::vector<Playing::CardWidget*> DealFaceUp(platform::Application& app) {
    std::vector<Playing::CardWidget*> cards;
    for (const auto& id : Playing::CardGenerator::GetInstance().CardStringList) {
        platform::Element* element =
            app.Layouts().Instantiate(Playing::CardWidget::TEMPLATE, app.SceneRoot());
        if (element == nullptr) {
            break;
        }
        auto& card = element->AddComponent<Playing::CardWidget>(app.GetResources());
        card.SetString(id);
        card.ShowFrontPanel();
        cards.push_back(&card);
    }
    return cards;
}

}  // namespace CardBench
