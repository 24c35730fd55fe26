#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Routines.h"

namespace platform {
class Application;
class Element;
}  // namespace platform

namespace Playing {
class HandHistoryRecorder;
}

namespace Game {

class GameManager;
class GameServices;
class NoticeBarController;

// The app's services and its manager around one engine: preferences, sounds,
// the screen stack, the dialog lookup, the delayed calls, the controllers and
// the app manager. It registers the controllers of its own screens and
// dialogs; at every scene start it attaches the controllers the layout names,
// runs the start-up in the first scene, then tells the optional observer. A
// preference that cannot be saved is said on screen (the notice bar). The program and the
// scenario tests build the same shell; a fresh one starts with no leftovers.
class AppShell {
public:
    using SceneObserver = std::function<void(const std::string& sceneName, platform::Element& sceneRoot)>;
    // What the notice bar says when a preference cannot be saved for `reason`.
    static std::string SettingsNotSavedNotice(const std::string& reason);

    explicit AppShell(platform::Application& app);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    void SetSceneObserver(SceneObserver observer) { mObserver = std::move(observer); }

    GameServices& Services() { return *mServices; }
    GameManager& Manager() { return *mManager; }
    NoticeBarController& Notices() { return *mNotices; }

private:
    // The controllers of the shell's screens and dialogs, by the names the layouts give.
    void RegisterControllers();
    // The app manager's start-up, a frame later (the routine outlives no manager: the shell stops
    // every routine before the manager goes).
    static platform::Routine StartUpNextFrame(GameManager* manager);
    void OnSceneStarted(const std::string& sceneName, platform::Element& sceneRoot);

    platform::Application& mApp;
    std::unique_ptr<GameServices> mServices;
    std::unique_ptr<GameManager> mManager;
    std::unique_ptr<NoticeBarController> mNotices;
    SceneObserver mObserver;
    // The hand history's scene lines, written as each scene has finished loading.
    std::unique_ptr<Playing::HandHistoryRecorder> mSceneRecord;
};

}  // namespace Game
