/*
 * Fills four text labels found by name under the owner element. They are looked up once, at
 * construction, and a label that is missing stays null and is skipped by the setters.
 */
#include "presentation/PlayingRoundInfoController.h"

#include <fmt/format.h>

#include "platform/Elements.h"
#include "platform/Widgets.h"

namespace Playing {

namespace {

// Gives null both when no descendant has the name and when the one found has no text component.
platform::Text* TextOf(platform::Element& root, const char* name) {
    platform::Element* element = root.FindDescendant(name);
    return element ? element->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

PlayingRoundInfoController::PlayingRoundInfoController(platform::Element& owner)
    : Component(owner),
      mTotalPlayers(TextOf(owner, "TextTotalPlayers")),
      mCurrentRound(TextOf(owner, "TextCurrentRound")),
      mTotalRounds(TextOf(owner, "TextTotalRounds")),
      mRobotLevel(TextOf(owner, "TextRobotLevel")) {}

std::string PlayingRoundInfoController::TwoDigits(int value) {
    // Two digits is a minimum: 123 gives " 123". The leading space adds to the one after the colon
    // in the callers' labels.
    return fmt::format(" {0:02}", value);
}

void PlayingRoundInfoController::SetData(int totalPlayers, int CurrentRound, int totalRounds) {
    if (mTotalPlayers != nullptr) {
        mTotalPlayers->SetText("Total Players : " + TwoDigits(totalPlayers));
    }
    if (mCurrentRound != nullptr) {
        mCurrentRound->SetText("Current Round : " + TwoDigits(CurrentRound));
    }
    if (mTotalRounds != nullptr) {
        // Any negative total reads as endless, not just -1.
        mTotalRounds->SetText(totalRounds < 0 ? std::string("Total Rounds : Endless")
                                              : "Total Rounds : " + TwoDigits(totalRounds));
    }
}

void PlayingRoundInfoController::SetRobotLevel(const std::string& levelName) {
    if (mRobotLevel != nullptr) {
        mRobotLevel->SetText("Robot Level : " + levelName);
    }
}

}  // namespace Playing
