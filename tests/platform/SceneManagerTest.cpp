/*
 * Loads scenes from small JSON layouts through a headless app and checks what is replaced, what
 * survives and what is reported. A load only becomes visible once a frame has run, so the tests
 * request it, run one frame and then look elements up by name. The fixture writes the layouts
 * before it creates the app that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/headless/HeadlessApp.h"

namespace platform {
namespace {

// Counts at the start and on each resume. The counter must outlive the routine, which does not end
// by itself.
Routine CountFrames(int* frames) {
    while (true) {
        ++*frames;
        co_await NextFrame();
    }
}

struct SceneManagerTest : ::testing::Test {
    // Declared before the app so that it is destroyed after it: the asset folder is still there
    // while the app shuts down.
    test::TempFolder assets;
    std::unique_ptr<HeadlessApp> app;

    void SetUp() override {
        test::WriteFile(assets / "layouts/Home.json",
                        R"({"root": {"name": "Home", "children": [{"name": "StartButton", "button": {}}]}})");
        test::WriteFile(assets / "layouts/Table.json",
                        R"({"root": {"name": "Table", "children": [{"name": "PassButton", "button": {}}]}})");
        // Well-formed JSON, but a plain number is not accepted as a size, so the load fails on the
        // layout's content and not on a missing file.
        test::WriteFile(assets / "layouts/Broken.json", R"({"root": {"name": "Broken", "size": 3}})");
        HeadlessOptions options;
        options.assetFolder = assets.Path();
        app = std::make_unique<HeadlessApp>(options);
    }
    SceneManager& Scenes() { return app->App().Scenes(); }
};

TEST_F(SceneManagerTest, ALoadIsBuiltAndReportedOnALaterFrameReplacingTheSceneButNotThePersistentRoot) {
    std::vector<std::string> events;
    // The handler stays set for the second load too, so `events` has to live until the last frame
    // of the test.
    Scenes().SetSceneStartedHandler([&events](const std::string& name, Element& root) {
        events.push_back("started " + name + " with " + root.Child(0).Name());
    });
    auto home =
        Scenes().LoadSceneAsync("Home", [&events](bool ok) { events.push_back(ok ? "loaded" : "failed"); });
    EXPECT_FALSE(home->IsDone());
    EXPECT_EQ(app->Find("StartButton"), nullptr);
    app->RunFrames(1);
    EXPECT_TRUE(home->Succeeded());
    // The scene's handler is told first and the load's own callback second, and the handler
    // already sees the built children.
    EXPECT_EQ(events, (std::vector<std::string>{"started Home with StartButton", "loaded"}));
    EXPECT_EQ(Scenes().ActiveSceneName(), "Home");

    Element& keeper = app->App().PersistentRoot().AddChild("GameManager");
    int persistentFrames = 0;
    int sceneFrames = 0;
    keeper.StartRoutine(CountFrames(&persistentFrames));
    app->Find("StartButton")->StartRoutine(CountFrames(&sceneFrames));

    auto table = Scenes().LoadSceneAsync("Table");
    app->RunFrames(1);
    EXPECT_TRUE(table->Succeeded());
    EXPECT_EQ(app->Find("StartButton"), nullptr);
    EXPECT_NE(app->Find("Table/PassButton"), nullptr);
    EXPECT_EQ(app->App().SceneRoot().ChildCount(), 1u);
    EXPECT_EQ(app->Find("GameManager"), &keeper);
    // Taken after the change, because the old routine may still have been resumed in the frame
    // that replaced its scene.
    const int sceneFramesAtChange = sceneFrames;
    app->RunFrames(3);
    EXPECT_EQ(sceneFrames, sceneFramesAtChange) << "the old scene's routines end with it";
    // One count at the start, one in the frame that changed the scene and three after it make at
    // least 5.
    EXPECT_GE(persistentFrames, 5);
    keeper.Destroy();  // its routine writes to this test's locals
}

TEST_F(SceneManagerTest, AFailedLoadKeepsTheCurrentSceneAndReportsTheLayoutError) {
    Scenes().LoadSceneAsync("Home");
    app->RunFrames(1);
    // Starts as true so that only a callback that really ran with false can satisfy the check
    // below.
    bool reported = true;
    auto broken = Scenes().LoadSceneAsync("Broken", [&reported](bool ok) { reported = ok; });
    app->RunFrames(1);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_FALSE(broken->Succeeded());
    EXPECT_FALSE(reported);
    // The message has to name the file, the element and the offending key, in that order.
    EXPECT_NE(broken->Error().find("layouts/Broken.json: Broken: \"size\""), std::string::npos)
        << broken->Error();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Home");
    EXPECT_NE(app->Find("StartButton"), nullptr);
}

TEST_F(SceneManagerTest, ReloadBuildsAFreshCopyOfTheActiveScene) {
    Scenes().LoadSceneAsync("Table");
    app->RunFrames(1);
    Element* before = app->Find("PassButton");
    // The reload destroys the element `before` points to. The reference can still be asked whether
    // its element is alive; the raw pointer must not be used again.
    ElementRef old = before->Ref();
    Scenes().ReloadActiveScene();
    app->RunFrames(1);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_NE(app->Find("PassButton"), nullptr);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Table");
}

}  // namespace
}  // namespace platform
