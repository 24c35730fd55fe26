#pragma once

#include <functional>
#include <string>

#include "backend/BackendMessages.h"
#include "platform/Routines.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/Singleton.h"

namespace platform {
class Application;
class Element;
}  // namespace platform

namespace Game {

class GameServices;
class SceneLoaderController;
class LoaderScreenController;

// The app manager: lives from launch to exit on its persistent element, hosts
// every delayed call, performs every scene change behind the transition
// overlay, answers the player's name and holds the back action of an empty
// screen stack. One instance, owned by the app object; it installs itself as
// IGameManager::Instance().
class GameManager : public IGameManager, public BaseClass::Generic::PersistonSingleton<GameManager> {
public:
    static constexpr double COVER_TIME = 1.0;    // the overlay covers the view
    static constexpr double SETTLE_TIME = 0.3;   // after the new scene is in place
    static constexpr double UNCOVER_TIME = 1.0;  // the overlay uncovers the view

    explicit GameManager(GameServices& services);
    ~GameManager() override;

    static GameManager* Instance() { return Singleton::Instance(); }

    void LoadScene(const std::string& sceneName, std::function<void()> OnSceneLoaded = {}) override;
    void ReloadCurrentScene(std::function<void()> OnSceneLoaded = {}) override;
    std::string GetUserName() const override;
    // The name dialog opened at once (the table's panel tap); onNameChanged
    // runs after every submit.
    void OpenUserNameEditor(std::function<void()> onNameChanged) override;
    // The backend messages (ServerHandler::BackendMessages).
    // Each returns at once; a `response` gets the answer later, false on any
    // failure (and on a run without services).
    void SendUserDetailsToServer();
    void UpdateUserNameOnServer(const std::string& user_name);
    void SendAdShown(const std::string& placementName, std::function<void(bool)> response = {});
    void SendAdClicked(const std::string& placementName, std::function<void(bool)> response = {});
    void CanShowAd(const std::string& placementName, std::function<void(bool)> response) override;
    void SendGamePlayedEvent(bool IsWon, int totalRound) override;

    // Runs once, when the first scene has started: probe, reminders, the
    // services check and the remote configuration awaited, then the backend
    // addresses, the device details, advertising and the login screen.
    void StartUp();
    // Covers the view and blocks the back key.
    void ShowScreenLoader();
    // Uncovers the view and lets the back key through again.
    void HideScreenLoader();

    platform::Element* PersistentElement() const { return mElement; }

private:
    void StartSceneChange(std::string sceneName, std::function<void()> OnSceneLoaded);
    // The asynchronous part of the start-up; `done` runs once with whether both steps succeeded.
    void InitData(std::function<void(bool)> done);
    void OnDataSetUp(bool succeeded);

    platform::Application& mApp;
    GameServices& mServices;
    platform::Element* mElement = nullptr;  // persistent; hosts routines and delayed calls
    ServerHandler::BackendMessages mMessages;
    bool mStarted = false;
};

}  // namespace Game
