#include "shell/CreateCustomTableScreenController.h"

#include "common/core/MyLogger.h"
#include "platform/Element.h"
#include "platform/Toggle.h"
#include "presentation/screens/GameManagerContract.h"
#include "rules/RoundDataModel.h"
#include "services/AnalyticsManager.h"
#include "shell/ShellWidgets.h"

namespace Game::Dialog {

namespace {

constexpr struct {
    const char* name;
    int rounds;
} CHOICES[] = {{"ToggleRound3", 3}, {"ToggleRound4", 4}, {"ToggleRound5", 5}};

}  // namespace

void CreateCustomTableScreenController::SetButtonClickEvent() {
    ShellWidgets::BindClick(Owner(), "ButtonClose", [this] { OnCloseButtonClicked(); });
    ShellWidgets::BindClick(Owner(), "ButtonCreateNow", [this] {
        PlayClick();
        OnCreateNowButtonClicked();
    });
    platform::Toggle* five = nullptr;
    for (const auto& choice : CHOICES) {
        platform::Element* element = Owner().FindDescendant(choice.name);
        auto* toggle = element ? element->GetComponent<platform::Toggle>() : nullptr;
        if (toggle == nullptr) {
            continue;
        }
        toggle->RemoveAllListeners();
        toggle->AddValueChangedListener([this, rounds = choice.rounds](bool isOn) {
            if (isOn) {
                OnRoundNumberChanged(rounds);
            }
        });
        if (choice.rounds == 5) {
            five = toggle;
        }
    }
    if (five != nullptr) {
        five->SetIsOn(true);  // a change plays the click and stores 5, as a tap would
    }
}

void CreateCustomTableScreenController::OnRoundNumberChanged(int roundCount) {
    PlayClick();
    totalRounds = roundCount;
}

void CreateCustomTableScreenController::OnCloseButtonClicked() {
    PlayClick();
    CloseScreen();
}

void CreateCustomTableScreenController::OnCreateNowButtonClicked() {
    MyLogger::Log(this, [&] { return "OnCreateNowButtonClicked=>totalRounds[" + ToText(totalRounds) + "]"; });
    Playing::RoundDataModel::Instance().SetTotalRounds(totalRounds);
    AnalyticsManager::LogEvent("CUSTOM_TABLE", {{"Round", std::int64_t{totalRounds}}});
    if (IGameManager* manager = IGameManager::Instance()) {
        manager->LoadScene(IGameManager::ScenePlaying);
    }
}

}  // namespace Game::Dialog
