/*
 * Sets up the home scene when it is constructed and answers its buttons. Construction first
 * settles which buttons are visible and where they stand, then binds the clicks and the
 * background, and last opens the prompts that are due. The handlers either open a dialog found in
 * the scene's list or hand over to the manager for a scene change. What the playing scene should
 * resume travels in the shared table data, so each handler that starts a game sets or clears it
 * before calling LoadScene.
 */
#include "shell/HomeScreenController.h"

#include <utility>

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Input.h"
#include "presentation/GameServices.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/ScreenController.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "settings/ScreenBackground.h"
#include "shell/CreateCustomTableScreenController.h"
#include "shell/EditNameDialogController.h"
#include "shell/HelpScreenController.h"
#include "shell/HomeSmallButtons.h"
#include "shell/MainScreenGameInfoController.h"
#include "shell/OrientationLayout.h"
#include "shell/RatingController.h"
#include "shell/ShareController.h"
#include "shell/ShellWidgets.h"
#include "shell/StatisticsScreenController.h"

namespace Game {

namespace {

using Prefs = LocalDataPreferenceManager;

constexpr int RATE_EVERY_GAMES = 5;

}  // namespace

HomeScreenController::HomeScreenController(platform::Element& sceneRoot, GameServices& services)
    : platform::Component(sceneRoot), mServices(services) {
    // A second instance stops here, before it can take over the back action or bind the buttons
    // again.
    if (IsRemoved()) {
        MyLogger::LogWarning(this, "HomeScreenController exists already; this one stays inert");
        return;
    }
    if (IGameManager* manager = mServices.Manager()) {
        // Replaces the manager's action for a back press with no screen left on the stack.
        manager->OnlySingleScreen = [this] { OnBackPressed(); };
    }
    // The home screen is a screen for the keyboard: Tab, the arrows and Enter reach its buttons.
    sceneRoot.GetOrAddComponent<platform::KeyScope>();
    SetButtonsVisibility();
    SetButtonClickEvent();
    // The home element becomes active once per home scene: now.
    OnActivated();
    // Comes after the rating check, so when both are due the name dialog opens on top of the
    // rating prompt and is answered first.
    OpenUserNameEntryDialog();
}

void HomeScreenController::OnActivated() {
    MyLogger::LogError(this, "HomeScreenController=>OnEnable");
    const int gamesPlayed = Prefs::GetInt(Prefs::KeyGamesPlayed, Prefs::default_GamesPlayed);
    MyLogger::Log(this, [&] { return "Total Game played => " + ToText(gamesPlayed); });
    // Zero must be excluded here, since 0 % 5 is 0 and would ask a new player for a rating.
    if (gamesPlayed <= 0) {
        return;
    }
    MyLogger::Log(this, [&] { return "Total Game played % 5 => " + ToText(gamesPlayed % RATE_EVERY_GAMES); });
    // With 10 games played the remainder is 0 and the prompt is requested; with 12 it is 2 and
    // nothing happens. The count is read each time the scene starts, so returning home without
    // another finished game can ask again.
    if (gamesPlayed % RATE_EVERY_GAMES == 0) {
        RatingController::OpenRatePop(mServices, false);
    }
}

// The flag is set by a submit. Passing false adds a second condition inside OpenPopup: a stored
// name that is neither blank nor the default also keeps the dialog closed.
void HomeScreenController::OpenUserNameEntryDialog() {
    if (!Prefs::GetBool(Prefs::KeyNameEnterFirstTime, Prefs::default_NameAddedFirstTime)) {
        Dialog::EditNameDialogController::OpenPopup(mServices, false, {});
    }
}

void HomeScreenController::OnBackPressed() {
    MyLogger::LogWarning(this, "OnBackPressed");
}

// Order matters: CloseRanks looks at which small buttons are active, so the web build must hide
// its two before that call.
void HomeScreenController::SetButtonsVisibility() {
    const bool web = mServices.App().Device().webBuild;
    for (const char* name : {"ButtonRateUs", "ButtonShare"}) {
        if (platform::Element* button = Owner().FindDescendant(name)) {
            button->SetActive(!web);
        }
    }
    HomeSmallButtons::CloseRanks(Owner());
    ShowContinue(mServices.SavedGames().HasGame());
}

// Moves the neighbours relative to where they stand now, so it may act only on a real change of
// state. The early return below ensures that; without it a second call with true would shift the
// custom table by another 300.
void HomeScreenController::ShowContinue(bool shown) {
    platform::Element* button = Owner().FindDescendant("ButtonContinue");
    platform::Element* restart = Owner().FindDescendant("ButtonRestartGame");
    platform::Element* custom = Owner().FindDescendant("ButtonCreateCustomTable");
    if (button == nullptr || button->IsActiveSelf() == shown) {
        return;
    }
    button->SetActive(shown);
    if (custom != nullptr) {
        // Wide: the two side by side where the custom table was alone.
        const float shift = shown ? CONTINUE_ROW_SHIFT : -CONTINUE_ROW_SHIFT;
        custom->SetPosition({custom->Position().x + shift, custom->Position().y});
    }
    // Upright: Continue comes next under Start Game, and the others one place down.
    OrientationLayout::UprightPlace continuePlace;
    OrientationLayout::UprightPlace restartPlace;
    OrientationLayout::UprightPlace customPlace;
    // Without a complete set of upright places none is written, so the three never end up half
    // exchanged. The wide shift above has been made by then and stays.
    if (restart == nullptr || custom == nullptr ||
        !OrientationLayout::ReadUprightPlace(*button, continuePlace) ||
        !OrientationLayout::ReadUprightPlace(*restart, restartPlace) ||
        !OrientationLayout::ReadUprightPlace(*custom, customPlace)) {
        return;
    }
    // Say the places are Restart 2, custom table 3 and the hidden Continue 4. The first swap gives
    // Continue 2 and Restart 4, the second Restart 3 and custom table 4. Hiding runs the same
    // swaps in reverse order, which restores 2, 3 and 4. Only the positions are exchanged; the
    // other values of each place stay with their button.
    if (shown) {
        std::swap(continuePlace.at, restartPlace.at);
        std::swap(restartPlace.at, customPlace.at);
    } else {  // back the other way
        std::swap(restartPlace.at, customPlace.at);
        std::swap(continuePlace.at, restartPlace.at);
    }
    OrientationLayout::WriteUprightPlace(*button, continuePlace);
    OrientationLayout::WriteUprightPlace(*restart, restartPlace);
    OrientationLayout::WriteUprightPlace(*custom, customPlace);
}

void HomeScreenController::SetButtonClickEvent() {
    // Builds a click callback from a member function, with the click sound played before the
    // handler runs. The inner lambda copies the handler and the flag, since it outlives this call,
    // and keeps this, so the bindings rely on the controller being there.
    const auto clicked = [this](void (HomeScreenController::*handler)(), bool withSound = true) {
        return [this, handler, withSound] {
            if (withSound) {
                mServices.Sounds().PlayButtonClickedSound();
            }
            (this->*handler)();
        };
    };
    ShellWidgets::BindClick(Owner(), "ButtonContinue", clicked(&HomeScreenController::OnContinueClicked));
    ShellWidgets::BindClick(Owner(), "ButtonStartGame", clicked(&HomeScreenController::OnStartGameClicked));
    ShellWidgets::BindClick(Owner(), "ButtonRestartGame",
                            clicked(&HomeScreenController::OnRestartGameClicked));
    ShellWidgets::BindClick(Owner(), "ButtonCreateCustomTable",
                            clicked(&HomeScreenController::OnCreateCustomTableClicked));
    ShellWidgets::BindClick(Owner(), "ButtonShare", clicked(&HomeScreenController::OnShareClicked));
    ShellWidgets::BindClick(Owner(), "ButtonRateUs", clicked(&HomeScreenController::OnRateUsClicked));
    ShellWidgets::BindClick(Owner(), "ButtonHelp", clicked(&HomeScreenController::OnHelpClicked));
    ShellWidgets::BindClick(Owner(), "ButtonStatistics", clicked(&HomeScreenController::OnStatisticsClicked));
    ShellWidgets::BindClick(Owner(), "ButtonInfo", clicked(&HomeScreenController::OnGameInfoClicked));
    // The one button bound without the click sound.
    ShellWidgets::BindClick(Owner(), "ButtonBackground",
                            clicked(&HomeScreenController::OnBackgroundClicked, false));
    // Shows the current choice as soon as the scene is set up, not only after a click.
    SetBackground();
}

void HomeScreenController::SetBackground() {
    platform::Element* background = Owner().FindDescendant("ImageBackground");
    auto* image = background ? background->GetComponent<platform::Image>() : nullptr;
    if (image == nullptr) {
        return;
    }
    // Without a sprite the image keeps what it already shows.
    if (auto sprite = ScreenBackgroundController::WithBakedBackgrounds().GetBackgroundSprite()) {
        image->SetSprite(mServices.App().GetResources().LoadSprite(*sprite));
    }
}

// The saved game is loaded again on the click, because ShowContinue only knew that one existed
// when the scene started. If it cannot be loaded, or there is no manager, the button is withdrawn
// and the layout closes up again.
void HomeScreenController::OnContinueClicked() {
    MyLogger::Log(this, "OnContinueClicked");
    std::optional<Playing::SavedGame> game = mServices.SavedGames().Load();
    IGameManager* manager = mServices.Manager();
    if (!game || manager == nullptr) {
        ShowContinue(false);  // gone or damaged since the screen opened (and said so)
        return;
    }
    // The game is moved into the table data before the scene change begins, so it is in place when
    // the playing scene comes up.
    mServices.Table().resume = std::move(game);
    manager->LoadScene(IGameManager::ScenePlaying);
}

void HomeScreenController::OnStartGameClicked() {
    MyLogger::Log(this, "OnStartGameClicked");
    // Drops a game that an earlier Continue may have left in the table data. This clears only the
    // handover; the saved game in storage is not touched here.
    mServices.Table().resume.reset();
    if (IGameManager* manager = mServices.Manager()) {
        manager->LoadScene(IGameManager::ScenePlaying);
    }
}

void HomeScreenController::OnRestartGameClicked() {
    MyLogger::Log(this, "OnRestartGameClicked");
    mServices.Table().resume.reset();
    if (IGameManager* manager = mServices.Manager()) {
        manager->LoadScene(IGameManager::ScenePlaying);
    }
}

// The template can stay in this source file because its uses are here too. Inside the body the
// parameter name hides the namespace Dialog, so types of that namespace cannot be named through it
// there.
template <class Dialog>
void HomeScreenController::OpenDialogOf() {
    // These dialogs belong to the home scene's layout; a layout without one is a bug said in the log.
    if (auto dialog = mServices.Dialogs().Find<Dialog>()) {
        mServices.Screens().OpenDialog(dialog.entry);
    } else {
        MyLogger::LogError(this, "the home scene lacks one of its dialogs");
    }
}

void HomeScreenController::OnCreateCustomTableClicked() {
    MyLogger::Log(this, "OnCreateCustomTableClicked");
    OpenDialogOf<Dialog::CreateCustomTableScreenController>();
}

void HomeScreenController::OnShareClicked() {
    MyLogger::Log(this, "OnShareClicked");
    // The notice appears only when Share returns true.
    if (ShareController::Share(mServices.App())) {
        ShowNotice("Copied: paste the game link anywhere");
    }
}

void HomeScreenController::OnRateUsClicked() {
    MyLogger::Log(this, "OnRateUsClicked");
    RatingController::OpenRatePop(mServices, true);
}

void HomeScreenController::OnHelpClicked() {
    MyLogger::Log(this, "OnHelpClicked");
    OpenDialogOf<Dialog::HelpScreenController>();
}

void HomeScreenController::OnStatisticsClicked() {
    MyLogger::Log(this, "OnStatisticsClicked");
    // Does not go through OpenDialogOf, because the dialog found is needed again to receive its
    // figures after it has been opened.
    auto dialog = mServices.Dialogs().Find<Dialog::StatisticsScreenController>();
    if (!dialog) {
        return;
    }
    mServices.Screens().OpenDialog(dialog.entry);
    dialog->SetData(Prefs::GetInt(Prefs::KeyGamesPlayed, Prefs::default_GamesPlayed),
                    Prefs::GetInt(Prefs::KeyGamesWon, Prefs::default_GamesWon),
                    Prefs::GetFloat(Prefs::KeyLevel, Prefs::default_Level));
    dialog->SetRecordData(GameStatisticsManager::Read(),
                          Dialog::StatisticsScreenController::ReadLevelTallies());
}

void HomeScreenController::OnGameInfoClicked() {
    MyLogger::Log(this, "OnInfoClicked");
    OpenDialogOf<Dialog::MainScreenGameInfoController>();
}

void HomeScreenController::OnBackgroundClicked() {
    MyLogger::Log(this, "OnBackgroundClicked");
    // The choice must advance first, since SetBackground asks for the current sprite again.
    ScreenBackgroundController::WithBakedBackgrounds().ChangeToNextBackground();
    SetBackground();
}

void HomeScreenController::ShowNotice(const std::string& text) {
    platform::Element* notice = Owner().FindDescendant("ShareNotice");
    if (notice == nullptr) {
        return;
    }
    ShellWidgets::SetText(*notice, "Text", text);
    notice->SetActive(true);
    // The timer holds a reference and not a pointer: the player may have left the home scene
    // within the three seconds, and then there is nothing to hide.
    mServices.Timers().CallAfterDelay(static_cast<float>(SHARE_NOTICE_TIME), [shown = notice->Ref()] {
        if (platform::Element* element = shown.Get()) {
            element->SetActive(false);
        }
    });
}

}  // namespace Game
