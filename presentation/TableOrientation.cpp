#include "presentation/TableOrientation.h"

#include <cmath>
#include <exception>
#include <string>

#include "common/core/MyLogger.h"
#include "platform/Element.h"

namespace Playing {

TableOrientation::TableOrientation(platform::Element& sceneRoot, const platform::Element& portrait) {
    try {
        mReferenceHeight = std::stof(portrait.GetProperty("referenceHeight", "3413"));
    } catch (const std::exception& exception) {
        Game::MyLogger::LogException(nullptr, exception);
    }
    for (const auto& entry : portrait.Children()) {
        platform::Element* element = sceneRoot.FindChild(entry->Name());
        if (element == nullptr) {
            Game::MyLogger::LogWarning(nullptr, "TableOrientation: no " + entry->Name() + " in the table");
            continue;
        }
        if (!element->Stretch()) {
            Add(*element, entry->Position());
            continue;
        }
        // A seat panel: every part moves by the entry's position, unless placed on its own.
        for (const auto& part : element->Children()) {
            const platform::Element* own = entry->FindChild(part->Name());
            Add(*part, own != nullptr ? own->Position() : part->Position() + entry->Position());
        }
    }
}

void TableOrientation::Add(platform::Element& element, Game::Vector2 portrait) {
    mPlaces.push_back({element.Ref(), element.Position(), portrait});
}

bool TableOrientation::Apply(Game::Vector2 canvas) {
    const bool portrait = canvas.y > canvas.x;
    const float stretch = portrait ? canvas.y / mReferenceHeight : 1.0f;
    if (portrait == mPortrait && std::abs(stretch - mStretch) < 1e-4f) {
        return false;
    }
    mPortrait = portrait;
    mStretch = stretch;
    for (const Place& place : mPlaces) {
        if (platform::Element* element = place.element.Get()) {
            element->SetPosition(portrait ? Game::Vector2{place.portrait.x, place.portrait.y * stretch}
                                          : place.landscape);
        }
    }
    return true;
}

}  // namespace Playing
