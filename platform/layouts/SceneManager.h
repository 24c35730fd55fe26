#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Element;
class LayoutLoader;
class Stage;

// The progress of one scene load, shared with whoever asked for it.
class SceneLoad {
public:
    explicit SceneLoad(std::string sceneName) : mSceneName(std::move(sceneName)) {}
    const std::string& SceneName() const { return mSceneName; }
    bool IsDone() const { return mDone; }
    bool Succeeded() const { return mDone && mError.empty(); }
    const std::string& Error() const { return mError; }

private:
    friend class SceneManager;
    std::string mSceneName;
    bool mDone = false;
    std::string mError;
};

// Scenes are layouts (layouts/<Name>.json) shown one at a time under the
// stage's scene root. A load is asynchronous: it is built on the next frame,
// replacing the current scene (which is destroyed with its routines), and then
// reported done. A scene that fails to build leaves the current one in place
// and reports the layout's error. The persistent root is never touched.
class SceneManager {
public:
    using SceneStarted = std::function<void(const std::string& sceneName, Element& sceneRoot)>;

    SceneManager(Stage& stage, LayoutLoader& layouts) : mStage(stage), mLayouts(layouts) {}

    // Starts loading; `onLoaded` (optional) is called once the load is done,
    // with whether it succeeded.
    std::shared_ptr<const SceneLoad> LoadSceneAsync(const std::string& sceneName,
                                                    std::function<void(bool)> onLoaded = {});
    // Loads a fresh copy of the active scene.
    std::shared_ptr<const SceneLoad> ReloadActiveScene(std::function<void(bool)> onLoaded = {});

    // Called for every scene put in place, before its load is reported done:
    // where the game attaches its controllers.
    void SetSceneStartedHandler(SceneStarted handler) { mSceneStarted = std::move(handler); }

    const std::string& ActiveSceneName() const { return mActiveName; }
    Element* ActiveScene() const;
    bool IsLoading() const { return !mPending.empty(); }

    // Once per frame (the application calls it): builds the loads asked for
    // before this frame.
    void Update(std::uint64_t frame);

private:
    struct Pending {
        std::shared_ptr<SceneLoad> load;
        std::function<void(bool)> onLoaded;
        std::uint64_t requestedBefore;
    };

    void Build(Pending& pending);

    Stage& mStage;
    LayoutLoader& mLayouts;
    SceneStarted mSceneStarted;
    std::string mActiveName;
    std::vector<Pending> mPending;
};

}  // namespace platform
