#pragma once

#include <functional>
#include <string>

namespace Game {

// What the scenes need of the app manager, the one object that lives from
// launch to exit. The shell's GameManager provides it; tests may install a
// stand-in. The scenes reach it through their services (GameServices::Manager());
// Instance() is the same object, null when there is none.
class IGameManager {
public:
    static constexpr const char* SceneSplash = "SplashScene";
    static constexpr const char* SceneHome = "MainScene";
    static constexpr const char* ScenePlaying = "PlayingScene";

    virtual ~IGameManager() = default;

    static IGameManager* Instance();
    static void SetInstance(IGameManager* manager);

    // Changes scene behind the transition overlay; OnSceneLoaded is optional.
    virtual void LoadScene(const std::string& sceneName, std::function<void()> OnSceneLoaded = {}) = 0;
    virtual void ReloadCurrentScene(std::function<void()> OnSceneLoaded = {}) = 0;
    // The stored "UserName", default "Guest".
    virtual std::string GetUserName() const = 0;
    // Opens the name editor; onNameChanged runs when the player submitted a new name.
    virtual void OpenUserNameEditor(std::function<void()> onNameChanged) = 0;

    // Backend messages: whether an advertisement may follow the given
    // placement (false when the backend cannot be asked), and a finished game.
    virtual void CanShowAd(const std::string& placementName, std::function<void(bool)> response) = 0;
    virtual void SendGamePlayedEvent(bool IsWon, int totalRound) = 0;

    // Run by the back key when no screen or dialog is open; the main
    // controller of each scene sets it when the scene starts.
    std::function<void()> OnlySingleScreen;
};

}  // namespace Game
