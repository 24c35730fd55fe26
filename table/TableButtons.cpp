/*
 * Wires the table's buttons to the parts of the table that do the work, and connects the in-game
 * menu to the running game. SetClickEvent binds the handlers and starts with the round information
 * hidden; the toggle's state then drives both the panel and the cover over it. The back button
 * opens the menu, and each opening hands it a fresh set of actions bound to this table, which
 * change hints, speed, background and deck colours in place.
 */
#include "table/TableButtons.h"

#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "presentation/PlayingRoundInfoController.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/PlayingMenuContract.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "table/PlayingController.h"
#include "table/RoundLifecycle.h"
#include "table/TableTurnFlow.h"
#include "table/TableUndo.h"

namespace Playing {

TableButtons::TableButtons(PlayingController& table) : mTable(table) {}

// A button the layout lacks is passed over, so each binding stands alone. Clearing the listeners
// first keeps a second call from making one tap act twice.
void TableButtons::SetClickEvent() {
    Game::MyLogger::Log(&mTable, "SetClickEvent");
    if (platform::Button* back = mTable.BackButton()) {
        back->RemoveAllListeners();
        back->AddListener([this] { OnButtonBackClicked(); });
    }
    if (platform::Button* trophy = mTable.ScoreBoardButton()) {
        trophy->RemoveAllListeners();
        trophy->AddListener([this] {
            mTable.PlayClick();
            mTable.Rounds().OnButtonScoreBoardClicked();
        });
    }
    if (platform::Button* undo = mTable.UndoButton()) {
        undo->RemoveAllListeners();
        undo->AddListener([this] {
            mTable.PlayClick();
            mTable.Undo().Undo();
        });
    }
    platform::Toggle* roundInfo = mTable.RoundInfoToggle();
    if (roundInfo != nullptr) {
        roundInfo->RemoveAllListeners();
        // Set without notifying and before the listener is added, so resetting the switch neither
        // logs a CLOSED event nor plays a click.
        roundInfo->SetIsOnWithoutNotify(false);
        roundInfo->AddValueChangedListener([this](bool isOn) {
            PlayingController::LogAnalyticsEvent({{"ROUND_INFO_BUTTON", isOn ? "OPENED" : "CLOSED"}});
            OnButtonRoundInfoToggled(isOn, true);
        });
    }
    platform::Element* cover = mTable.RoundInfoDismiss();
    if (auto* dismiss = cover ? cover->GetComponent<platform::Button>() : nullptr) {
        dismiss->RemoveAllListeners();
        // Going through the toggle runs its listener, which hides panel and cover together; hiding
        // them directly would leave the switch on, and the next tap would close instead of open.
        dismiss->AddListener([roundInfo] {
            if (roundInfo != nullptr) {
                roundInfo->SetIsOn(false);  // as the toggle itself closes it
            }
        });
    }
    // The reset above told no listener, so panel and cover are hidden here, without the click
    // sound.
    OnButtonRoundInfoToggled(false, false);
}

void TableButtons::SetRoundInfoData() {
    if (PlayingRoundInfoController* info = mTable.RoundInfo()) {
        const RoundDataModel& round = mTable.Services().Round();
        info->SetData(4, round.GetCurrentRound(),
                      TotalRoundExtension::GetTotalRoundValue(round.GetTotalRounds()));
        info->SetRobotLevel(RobotLevelExtension::GetName(mTable.RobotsLevel()));
    }
}

void TableButtons::OnButtonRoundInfoToggled(bool isToggleOn, bool playSound) {
    SetRoundInfoData();
    if (playSound) {
        mTable.PlayClick();
    }
    if (platform::Element* panel = mTable.RoundInfoPanel()) {
        panel->SetActive(isToggleOn);
    }
    if (platform::Element* cover = mTable.RoundInfoDismiss()) {
        cover->SetActive(isToggleOn);
    }
}

void TableButtons::PressTrophy() {
    if (platform::Button* trophy = mTable.ScoreBoardButton()) {
        trophy->Click();
    }
}

void TableButtons::OnBackPressed() {
    OnButtonBackClicked();
}

void TableButtons::OnButtonBackClicked() {
    mTable.PlayClick();
    Game::MyLogger::Log(&mTable, "OnButtonBackClicked");
    const auto menu = mTable.Services().Dialogs().Find<Game::Dialog::IPlayingMenu>();
    if (!menu) {
        return;
    }
    mTable.Services().Screens().OpenDialog(menu.entry);
    // Assigned at each opening, so the menu's actions point at the table that opened it.
    SetMenuActions();
    menu->InitWithStoredSettings();
}

// Each action writes the table's line and applies the change here; the menu
// stores the setting after it.
void TableButtons::SetMenuActions() {
    const auto menu = mTable.Services().Dialogs().Find<Game::Dialog::IPlayingMenu>();
    PlayingController& table = mTable;
    const auto warn = [&table](const std::string& line) { Game::MyLogger::LogWarning(&table, line); };
    // The actions hold the table by reference and stay with the menu, so each passes through the
    // table's own WhileAlive wrapper.
    menu->ActionLeaveButtonClicked = table.WhileAlive([&table, warn] {
        warn("On Leave Playing Clicked");
        table.Rounds().ClosePlaying();
    });
    menu->ActionToggleAutoPassChanged =
        table.WhileAliveWithArg<bool>([warn](bool) { warn("Auto Pass Changed"); });
    menu->ActionToggleShowHintsChanged = table.WhileAliveWithArg<bool>([&table, warn](bool value) {
        warn("Show Hint Changed");
        // The new value is passed along because the stored setting, which HintsSwitchedOn reads,
        // is still the old one at this point.
        table.TurnFlow().Hands().ApplyShowHints(value);
    });
    menu->ActionToggleSoundsChanged = table.WhileAliveWithArg<bool>([warn](bool) { warn("Sounds Changed"); });
    menu->ActionToggleVibrationsChanged =
        table.WhileAliveWithArg<bool>([warn](bool) { warn("Vibrations Changed"); });
    menu->ActionToggleNotificationChanged =
        table.WhileAliveWithArg<bool>([warn](bool) { warn("Notification Changed"); });
    menu->ActionSpeedChanged =
        table.WhileAliveWithArg<const std::string&>([&table, warn](const std::string& value) {
            warn("Playing Speed Changed " + value);
            table.ResetSpeed(value);
        });
    menu->ActionBackGroundChanged =
        table.WhileAliveWithArg<const std::string&>([&table, warn](const std::string& value) {
            warn("Playing background Changed " + value);
            table.SetBackground(value);
        });
    menu->ActionToggleFourColorDeckChanged = table.WhileAliveWithArg<bool>([&table, warn](bool value) {
        warn("Four Color Deck Changed");
        // Recolours the cards already made; Generate52Cards reads the stored setting for cards
        // made later.
        for (CardWidget* card : table.Deck().Cards()) {
            card->UseFourColors(value);
        }
    });
}

}  // namespace Playing
