/*
 * Toggle listeners copy the picked round count and robot level into two fields, and the picks stay
 * inside the dialog until the create button is pressed. SetButtonClickEvent binds the buttons and
 * toggles and sets the starting choices. Creating passes the rounds to the round model and the
 * level to the preferences, then asks the app manager for the playing scene; closing discards the
 * picks.
 */
#include "shell/CreateCustomTableScreenController.h"

#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "presentation/screens/GameManagerContract.h"
#include "rules/RoundDataModel.h"
#include "services/AnalyticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "shell/ShellWidgets.h"

namespace Game::Dialog {

namespace {

// Each row ties a toggle's element name to the value it stands for; the name must match the
// layout, or the row is skipped when binding.
constexpr struct {
    const char* name;
    int rounds;
} CHOICES[] = {{"ToggleRound3", 3}, {"ToggleRound4", 4}, {"ToggleRound5", 5}};

constexpr struct {
    const char* name;
    Playing::RobotLevel level;
} LEVEL_CHOICES[] = {{"ToggleLevelEasy", Playing::RobotLevel::EASY},
                     {"ToggleLevelNormal", Playing::RobotLevel::NORMAL},
                     {"ToggleLevelHard", Playing::RobotLevel::HARD}};

using Prefs = LocalDataPreferenceManager;

// Null covers both a missing element and an element without a Toggle, so callers need one test.
platform::Toggle* ToggleNamed(platform::Element& root, const char* name) {
    platform::Element* element = root.FindDescendant(name);
    return element ? element->GetComponent<platform::Toggle>() : nullptr;
}

}  // namespace

void CreateCustomTableScreenController::SetButtonClickEvent() {
    ShellWidgets::BindClick(Owner(), "ButtonClose", [this] { OnCloseButtonClicked(); });
    // The click is played here because OnCreateNowButtonClicked makes no sound itself, unlike
    // OnCloseButtonClicked.
    ShellWidgets::BindClick(Owner(), "ButtonCreateNow", [this] {
        PlayClick();
        OnCreateNowButtonClicked();
    });
    BindRoundChoices();
    BindLevelChoices();
}

void CreateCustomTableScreenController::BindRoundChoices() {
    platform::Toggle* five = nullptr;
    for (const auto& choice : CHOICES) {
        platform::Toggle* toggle = ToggleNamed(Owner(), choice.name);
        if (toggle == nullptr) {
            continue;
        }
        // Without this, binding a second time would run the handler twice for one change.
        toggle->RemoveAllListeners();
        toggle->AddValueChangedListener([this, rounds = choice.rounds](bool isOn) {
            // The listener is also told when a toggle goes off; reacting to that would play a
            // click and store the value just left.
            if (isOn) {
                OnRoundNumberChanged(rounds);
            }
        });
        if (choice.rounds == 5) {
            five = toggle;
        }
    }
    // Done after the loop, so every toggle found already has its listener when five is switched
    // on.
    if (five != nullptr) {
        five->SetIsOn(true);  // a change plays the click and stores 5, as a tap would
    }
}

// The level last chosen is shown chosen, silently: opening the dialog is not
// a choice.
void CreateCustomTableScreenController::BindLevelChoices() {
    // The field is set directly because the silent selection below does not reach
    // OnRobotLevelChanged; otherwise the dialog could show one level and create a table with
    // another.
    robotLevel =
        Playing::RobotLevelExtension::FromInt(Prefs::GetInt(Prefs::KeyRobotLevel, Prefs::default_RobotLevel));
    for (const auto& choice : LEVEL_CHOICES) {
        platform::Toggle* toggle = ToggleNamed(Owner(), choice.name);
        if (toggle == nullptr) {
            continue;
        }
        toggle->RemoveAllListeners();
        toggle->AddValueChangedListener([this, level = choice.level](bool isOn) {
            if (isOn) {
                OnRobotLevelChanged(level);
            }
        });
        if (choice.level == robotLevel) {
            toggle->SetIsOnWithoutNotify(true);
        }
    }
}

void CreateCustomTableScreenController::OnRoundNumberChanged(int roundCount) {
    PlayClick();
    totalRounds = roundCount;
}

void CreateCustomTableScreenController::OnRobotLevelChanged(Playing::RobotLevel level) {
    PlayClick();
    robotLevel = level;
}

void CreateCustomTableScreenController::OnCloseButtonClicked() {
    PlayClick();
    CloseScreen();
}

void CreateCustomTableScreenController::OnCreateNowButtonClicked() {
    MyLogger::Log(this, [&] { return "OnCreateNowButtonClicked=>totalRounds[" + ToText(totalRounds) + "]"; });
    // Rounds and level are both stored before the scene is loaded, so the table can read them as
    // it starts.
    mServices.Round().SetTotalRounds(totalRounds);
    // The level is saved only here, so a level picked and then abandoned with the close button is
    // not offered next time.
    Prefs::SetInt(Prefs::KeyRobotLevel, Playing::RobotLevelExtension::ToInt(robotLevel));
    AnalyticsManager::LogEvent("CUSTOM_TABLE", {{"Round", std::int64_t{totalRounds}}});
    // With no manager the choices are still stored and reported, but the scene does not change.
    if (IGameManager* manager = mServices.Manager()) {
        manager->LoadScene(IGameManager::ScenePlaying);
    }
}

}  // namespace Game::Dialog
