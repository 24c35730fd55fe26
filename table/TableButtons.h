#pragma once

namespace Playing {

class PlayingController;

// The table's own buttons: back (the in-game menu), the score board's
// trophy, the round information's switch and the cover that closes it. The
// menu keeps its settings itself; the actions set here apply each change at
// the table at once.
class TableButtons {
public:
    explicit TableButtons(PlayingController& table);

    // Binds the buttons (earlier handlers removed) and closes the round information.
    void SetClickEvent();
    void OnButtonBackClicked();
    // The device back with no dialog open: as the back button.
    void OnBackPressed();
    void OnButtonRoundInfoToggled(bool isToggleOn, bool playSound);
    void SetRoundInfoData();
    // Presses the trophy (the score button), as a tap does.
    void PressTrophy();

private:
    void SetMenuActions();

    PlayingController& mTable;
};

}  // namespace Playing
