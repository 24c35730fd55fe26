/*
 * Queues scene requests and carries them out in a later frame's update, swapping the tree under
 * the stage's scene root. The caller and the queue share one load object, which is marked done
 * after the swap or the failure.
 */
#include "platform/layouts/SceneManager.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/elements/Stage.h"
#include "platform/layouts/LayoutLoader.h"

namespace platform {

std::shared_ptr<const SceneLoad> SceneManager::LoadSceneAsync(const std::string& sceneName,
                                                              std::function<void(bool)> onLoaded) {
    auto load = std::make_shared<SceneLoad>(sceneName);
    // Built at the first Update of a later frame than this one.
    mPending.push_back({load, std::move(onLoaded), mStage.GetClock().FrameCount() + 1});
    Game::MyLogger::Log(this, [&sceneName] { return "LoadSceneAsync " + sceneName; });
    return load;
}

std::shared_ptr<const SceneLoad> SceneManager::ReloadActiveScene(std::function<void(bool)> onLoaded) {
    return LoadSceneAsync(mActiveName, std::move(onLoaded));
}

// The newest scene is the last child; null before a first scene is in place.
Element* SceneManager::ActiveScene() const {
    Element& root = const_cast<Stage&>(mStage).SceneRoot();
    return root.ChildCount() > 0 ? &root.Child(root.ChildCount() - 1) : nullptr;
}

void SceneManager::Update(std::uint64_t frame) {
    // Loads asked for by the work below wait for the next frame.
    std::vector<Pending> due;
    for (auto it = mPending.begin(); it != mPending.end();) {
        // A request made at frame count 10 stores 11, so Update(10) passes over it and Update(11)
        // takes it.
        if (it->requestedBefore <= frame) {
            due.push_back(std::move(*it));
            it = mPending.erase(it);
        } else {
            ++it;
        }
    }
    // Due loads have left mPending by now, so callbacks may queue more without disturbing a loop
    // over it.
    for (Pending& pending : due) {
        Build(pending);
    }
}

void SceneManager::Build(Pending& pending) {
    SceneLoad& load = *pending.load;
    // Built before the old scene is destroyed, so a failure leaves that one standing.
    LayoutResult result = mLayouts.Load(load.SceneName());
    if (result.Ok()) {
        Element& root = mStage.SceneRoot();
        root.DestroyChildren();
        result.root->SetStretch(true);
        Element& scene = root.AddChild(std::move(result.root));
        mActiveName = load.SceneName();
        Game::MyLogger::Log(this, [&load] { return "Scene loaded " + load.SceneName(); });
        Game::ActionExtension::Run(mSceneStarted, mActiveName, scene);
    } else {
        load.mError = result.error;
    }
    // Set before the callback, since Succeeded() is false until the load is done.
    load.mDone = true;
    Game::ActionExtension::Run(pending.onLoaded, load.Succeeded());
}

}  // namespace platform
