/*
 * Sets up the home scene in its constructor: the background sprite, the play button's action and
 * the back action. Elements are looked up by name, and one that is absent is skipped while the
 * rest is still set up.
 */
#include "shell/MainSceneController.h"

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Image.h"
#include "presentation/GameServices.h"
#include "presentation/screens/GameManagerContract.h"
#include "settings/MySoundManager.h"
#include "settings/ScreenBackground.h"

namespace Game {

MainSceneController::MainSceneController(platform::Element& sceneRoot, GameServices& services)
    : platform::Component(sceneRoot) {
    if (platform::Element* background = sceneRoot.FindDescendant("ImageBackground")) {
        auto* image = background->GetComponent<platform::Image>();
        // Without a stored sprite name, or without an image component, the background stays as the
        // layout drew it.
        if (auto sprite = ScreenBackgroundController::WithBakedBackgrounds().GetBackgroundSprite();
            image && sprite) {
            image->SetSprite(services.App().GetResources().LoadSprite(*sprite));
        }
    }
    if (platform::Element* play = sceneRoot.FindDescendant("ButtonPlay")) {
        if (auto* button = play->GetComponent<platform::Button>()) {
            button->RemoveAllListeners();
            // The listener keeps a reference to services, which must outlive it. The manager is
            // looked up at click time, so one created after this scene still serves.
            button->AddListener([&services] {
                services.Sounds().PlayButtonClickedSound();
                if (IGameManager* manager = IGameManager::Instance()) {
                    manager->LoadScene(IGameManager::ScenePlaying);
                }
            });
        }
    }
    if (IGameManager* manager = IGameManager::Instance()) {
        manager->OnlySingleScreen = [this] { OnBackPressed(); };
    }
}

void MainSceneController::OnBackPressed() {
    MyLogger::Log(this, "OnBackPressed");
}

}  // namespace Game
