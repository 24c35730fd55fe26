#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/elements/Element.h"
#include "platform/headless/HeadlessApp.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/GameServices.h"
#include "presentation/ScoreScreenHandler.h"
#include "presentation/screens/ScreenController.h"
#include "services/AnalyticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/ScreenLayoutDataController.h"
#include "shell/AppShell.h"
#include "shell/GameManager.h"
#include "table/PlayingController.h"

namespace ShellTesting {

using Prefs = Game::LocalDataPreferenceManager;

// The whole app shell on the headless engine, with a fresh data folder and
// nothing recorded yet.
class AppFixture : public ::testing::Test {
protected:
    AppFixture() : shell(app.App()) { Game::AnalyticsManager::ClearRecorded(); }

    Game::GameServices& Services() { return shell.Services(); }
    Game::Screen::ScreenController& Screens() { return shell.Services().Screens(); }

    // Loads a scene directly (no cover, but the stack cleared as a scene
    // change clears it) and runs the frames until it has started.
    void Load(const char* sceneName) {
        Screens().ClearStackOnSceneChanges();
        app.App().Scenes().LoadSceneAsync(sceneName);
        ASSERT_TRUE(app.AdvanceUntil([&] { return app.App().Scenes().ActiveSceneName() == sceneName; }, 1.0));
        app.RunFrames(2);
    }
    // The home scene for a player who has given a name, with `gamesPlayed` games.
    void LoadHome(int gamesPlayed = 0, bool nameEntered = true) {
        Prefs::SetInt(Prefs::KeyGamesPlayed, gamesPlayed);
        Prefs::SetBool(Prefs::KeyNameEnterFirstTime, nameEntered);
        Load("MainScene");
    }
    // The top of the screen stack as a T, or null.
    template <class T>
    T* TopAs() {
        return dynamic_cast<T*>(Screens().Top());
    }
    // The path of a part of one of the home scene's dialogs (their parts share names).
    static std::string InHomeDialog(const std::string& dialog, const std::string& part) {
        return "MainScene/" + dialog + "/Panel/" + part;
    }
    bool Shown(const std::string& name) {
        platform::Element* element = app.Find(name);
        return element != nullptr && element->IsActiveInHierarchy();
    }
    std::vector<Game::AnalyticsEvent> EventsNamed(const std::string& name) const {
        std::vector<Game::AnalyticsEvent> found;
        for (const auto& event : Game::AnalyticsManager::Recorded()) {
            if (event.name == name) {
                found.push_back(event);
            }
        }
        return found;
    }
    int Clicks() {
        int count = 0;
        for (const auto& event : app.Driver().Sounds()) {
            count += event.kind != platform::HeadlessDriver::SoundKind::Stop &&
                     event.clipPath.find("ButtonClick") != std::string::npos;
        }
        return count;
    }

    platform::HeadlessApp app;
    Game::AppShell shell;
};

// The app shell with the real table and score board, laying hands out from
// the measured screen as the program does.
class TableAppFixture : public AppFixture {
protected:
    TableAppFixture() {
        Services().Screen().Start(Services().Timers());
        auto& controllers = Services().Controllers();
        controllers.Register(
            "ScoreScreenHandler", [](platform::Element& element, Game::GameServices& services) {
                Game::Dialog::BaseDialog::Create<Playing::ScoreScreenHandler>(element, services.App());
            });
        controllers.Register("PlayingController",
                             [](platform::Element& element, Game::GameServices& services) {
                                 element.AddComponent<Playing::PlayingController>(services);
                             });
    }
};

}  // namespace ShellTesting
