#pragma once

#include <string>

#include "platform/Elements.h"
#include "presentation/screens/Singleton.h"

namespace Game {

class GameServices;

// The home scene: start or restart a game, the custom table, share, rate,
// help, statistics, game information and the table colour. When the scene
// starts it may prompt for a rating (every fifth game) and asks for a name on
// the first visit; the back key here only logs.
class HomeScreenController : public platform::Component,
                             public BaseClass::Generic::Singleton<HomeScreenController> {
public:
    static constexpr double SHARE_NOTICE_TIME = 3.0;     // how long "copied" stays up
    static constexpr float CONTINUE_ROW_SHIFT = 300.0f;  // the custom table's step aside for Continue

    HomeScreenController(platform::Element& sceneRoot, GameServices& services);

    static HomeScreenController* Instance() { return Singleton::Instance(); }

    void SetButtonsVisibility();
    void SetButtonClickEvent();
    void SetBackground();
    void OpenUserNameEntryDialog();
    void OnBackPressed();

    // The saved game goes on where it stood (shown only while there is one).
    void OnContinueClicked();
    void OnStartGameClicked();
    void OnRestartGameClicked();
    void OnCreateCustomTableClicked();
    void OnShareClicked();
    void OnRateUsClicked();
    void OnHelpClicked();
    void OnStatisticsClicked();
    void OnGameInfoClicked();
    void OnBackgroundClicked();

private:
    void OnActivated();
    // Continue shows beside Start Game while a saved game can be continued;
    // the custom table then makes room for it in its row.
    void ShowContinue(bool shown);
    template <class Dialog>
    void OpenDialogOf();
    void ShowNotice(const std::string& text);

    GameServices& mServices;
};

}  // namespace Game
