/*
 * Fills one panel with a name, a total and the winner's look. The constructor looks the elements
 * up once, and later calls test the stored pointers, so a panel that lacks one still shows the
 * others.
 */
#include "presentation/ScoreBoardUserProfileController.h"

#include <fmt/format.h>

#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "settings/ColorManger.h"

namespace Playing {

namespace {

// Gives null both when the element is missing and when it carries no Text.
platform::Text* TextOf(const platform::Element& panel, const char* name) {
    platform::Element* element = panel.FindDescendant(name);
    return element ? element->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

ScoreBoardUserProfileController::ScoreBoardUserProfileController(platform::Element& panel)
    : platform::Component(panel),
      TextName(TextOf(panel, "TextName")),
      TextTotalPoints(TextOf(panel, "TextTotalPoints")),
      ImageWinBkg(panel.FindDescendant("ImageWinBkg")) {
    if (TextName != nullptr) {
        TextName->SetRichTextEnabled(false);  // a player's name is shown as typed
    }
}

void ScoreBoardUserProfileController::SetName(const std::string& data) {
    // An empty name leaves the text already on the panel in place.
    if (TextName != nullptr && !data.empty()) {
        TextName->SetText(data);
    }
}

void ScoreBoardUserProfileController::SetPoints(std::int32_t points) {
    if (TextTotalPoints != nullptr) {
        TextTotalPoints->SetText(fmt::format("{0}", points));
    }
}

void ScoreBoardUserProfileController::SetWinner(bool isWinner) {
    // Both states are written in full, so a panel used again loses an earlier highlight.
    const platform::Color& color = isWinner ? Game::ColorManger::Blue : Game::ColorManger::White;
    for (platform::Text* text : {TextName, TextTotalPoints}) {
        if (text != nullptr) {
            text->SetColor(color);
        }
    }
    if (ImageWinBkg != nullptr) {
        ImageWinBkg->SetActive(isWinner);
    }
}

bool ScoreBoardUserProfileController::ShowsWinner() const {
    // Asks only the background, not the text colour: without ImageWinBkg the answer is false even
    // after SetWinner(true).
    return ImageWinBkg != nullptr && ImageWinBkg->IsActiveSelf();
}

}  // namespace Playing
