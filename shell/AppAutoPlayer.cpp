#include "shell/AppAutoPlayer.h"

#include <functional>

#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "presentation/SimpleAlertDialogController.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/ScreenController.h"
#include "shell/UserNameEntryDialogController.h"
#include "table/AutoPlayer.h"

namespace Game {

namespace {

using Screen::ScreenController;

bool Shown(const platform::Element* element) {
    return element != nullptr && element->IsActiveInHierarchy();
}

// Taps the named element of the scene when it is shown; false when it is not.
bool TapNamed(platform::Application& app, platform::Element& scene, const char* name) {
    platform::Element* element = scene.FindDescendant(name);
    if (!Shown(element)) {
        return false;
    }
    Playing::AutoPlayer::TapAt(app, element->WorldPosition());
    return true;
}

// Waits until no scene change covers the view, then a person's moment.
platform::Routine Settle(const ScreenController* screens) {
    std::function<bool()> uncovered = [screens] { return screens->HandleBackButtonResponse; };
    platform::RoutineWaitAwaiter untilUncovered = platform::WaitUntil(uncovered);
    co_await untilUncovered;
    co_await platform::WaitSeconds(AppAutoPlayer::THINK_TIME);
}

platform::Routine PressPlay(platform::Application* app, GameServices* services, platform::ElementRef scene) {
    while (platform::Element* root = scene.Get()) {
        platform::Routine settle = Settle(&services->Screens());  // named: see the compiler rule of Routine.h
        co_await settle;
        root = scene.Get();
        if (root == nullptr || TapNamed(*app, *root, "LoginButton")) {
            co_return;
        }
    }
}

// One tap for whatever is on top of the home screen, until the game starts.
platform::Routine WalkHome(platform::Application* app, GameServices* services, platform::ElementRef scene) {
    while (scene.Get() != nullptr) {
        platform::Routine settle = Settle(&services->Screens());  // named: see the compiler rule of Routine.h
        co_await settle;
        platform::Element* root = scene.Get();
        if (root == nullptr) {
            co_return;
        }
        Screen::IScreen* top = services->Screens().Top();
        if (auto* name = dynamic_cast<Dialog::UserNameEntryDialogController*>(top)) {
            if (platform::TextInput* input = name->etName()) {
                input->SetText("");
            }
            TapNamed(*app, *root, "ButtonOK");
        } else if (dynamic_cast<Dialog::SimpleAlertDialogController*>(top) != nullptr) {
            TapNamed(*app, *root, "ButtonLeft");  // "Remind Me Later"
        } else if (top == nullptr &&
                   ((services->Table().saveAutoplay && TapNamed(*app, *root, "ButtonContinue")) ||
                    TapNamed(*app, *root, "ButtonStartGame"))) {
            co_return;  // Continue only when its games are saved: a player's saved game stays theirs
        }
    }
}

}  // namespace

void AppAutoPlayer::OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot,
                                   GameServices& services) {
    if (!services.Table().autoplay) {
        return;
    }
    if (sceneName == IGameManager::SceneSplash) {
        sceneRoot.StartRoutine(PressPlay(&services.App(), &services, sceneRoot.Ref()));
    } else if (sceneName == IGameManager::SceneHome) {
        sceneRoot.StartRoutine(WalkHome(&services.App(), &services, sceneRoot.Ref()));
    }
}

}  // namespace Game
