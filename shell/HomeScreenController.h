#pragma once

#include <string>

#include "platform/Component.h"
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
    static constexpr double SHARE_NOTICE_TIME = 3.0;  // how long "copied" stays up

    HomeScreenController(platform::Element& sceneRoot, GameServices& services);

    static HomeScreenController* Instance() { return Singleton::Instance(); }

    void SetButtonsVisibility();
    void SetButtonClickEvent();
    void SetBackground();
    void OpenUserNameEntryDialog();
    void OnBackPressed();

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
    template <class Dialog>
    void OpenDialogOf();
    void ShowNotice(const std::string& text);

    GameServices& mServices;
};

}  // namespace Game
