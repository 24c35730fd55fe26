/*
 * Gives the presentation tests a running headless app with sounds, a screen stack, a dialog lookup
 * and a stub manager behind it. The fixture builds these in its constructor and registers the
 * preference store and the manager globally, then takes everything down again in its destructor,
 * starting with the scene. The dialog and screen types here count the calls they get from the
 * stack, so that tests can tell an opening from a resuming.
 */
#pragma once

#include <memory>
#include <string>

#include "common/core/AppInstance.h"
#include "platform/elements/Element.h"
#include "platform/headless/HeadlessApp.h"
#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/BaseScreen.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "services/AnalyticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"

namespace StackTest {

// A dialog that shows and hides its element and counts what the stack asked of it.
class CountingDialog : public Game::Dialog::BaseDialog {
public:
    CountingDialog(platform::Element& owner, Game::Screen::EnumDialogs id, bool cancelable = true)
        : BaseDialog(owner, id), mCancelable(cancelable) {}
    // The base gets an empty listener and the real one is called last, when the count is raised
    // and the element is shown. Close and OnResume keep the same order.
    void Open(Game::Screen::ActionListener listener) override {
        BaseDialog::Open({});
        ++opens;
        Owner().SetActive(true);
        if (listener)
            listener();
    }
    void Close(Game::Screen::ActionListener listener) override {
        BaseDialog::Close({});
        ++closes;
        Owner().SetActive(false);
        if (listener)
            listener();
    }
    void OnResume(Game::Screen::ActionListener listener) override {
        BaseDialog::OnResume({});
        ++resumes;
        Owner().SetActive(true);
        if (listener)
            listener();
    }
    bool IsCancelable() const override { return mCancelable; }
    // A dialog made through Create starts with closes at 1, because creation closes it once.
    int opens = 0, closes = 0, resumes = 0;

private:
    bool mCancelable;
};

// Counts openings only; resuming is left to the base class.
class CountingScreen : public Game::Screen::BaseScreen {
public:
    CountingScreen(platform::Element& owner, Game::Screen::EnumScreens id) : BaseScreen(owner, id) {}
    void Open(Game::Screen::ActionListener listener) override {
        BaseScreen::Open({});
        ++opens;
        Owner().SetActive(true);
        if (listener)
            listener();
    }
    void Close(Game::Screen::ActionListener listener) override {
        BaseScreen::Close({});
        Owner().SetActive(false);
        if (listener)
            listener();
    }
    int opens = 0;
};

// Stands in for the app manager: only the empty-stack back action matters here.
class StubManager : public Game::IGameManager {
public:
    // Neither this nor the other calls that take a callback ever invoke it, so code that waits for
    // one does not continue under this stub.
    void LoadScene(const std::string&, std::function<void()>) override {}
    void ReloadCurrentScene(std::function<void()>) override {}
    std::string GetUserName() const override { return "Guest"; }
    void OpenUserNameEditor(std::function<void()>) override {}
    void CanShowAd(const std::string&, std::function<void(bool)>) override {}
    void SendGamePlayedEvent(bool, int) override {}
};

// The engine with the stack, the dialog lookup and the sounds, as the app has them.
struct StackFixture {
    // Declared first and so destroyed last, as the members below are built from parts of it.
    platform::HeadlessApp app;
    Game::AnalyticsManager analytics;
    // The round record the board reads, as an app's services hold it.
    Playing::RoundDataModel roundRecord;
    // Makes the record above the current instance while the fixture lives. It must stay below the
    // record, so that it lets go before the record is destroyed.
    Game::AppInstance<Playing::RoundDataModel>::Scope roundRunning{roundRecord};
    StubManager manager;
    std::unique_ptr<Game::Sounds::MySoundManager> sounds;
    std::unique_ptr<Game::Screen::ScreenController> screens;
    std::unique_ptr<Game::Dialog::DialogController> dialogs;

    StackFixture() {
        // The store is a shared pointer into this app's preferences. It is set before the managers
        // are made and cleared after they are gone.
        Game::LocalDataPreferenceManager::SetStore(&app.App().Preferences());
        sounds = std::make_unique<Game::Sounds::MySoundManager>(
            app.App().GetAudio(), app.App().GetHaptics(), app.App().PersistentRoot().AddChild("Sounds"),
            Game::Sounds::MySoundManager::DefaultSounds());
        // Takes the sound manager by reference, so that one has to exist already.
        screens = std::make_unique<Game::Screen::ScreenController>(app.App(), *sounds);
        dialogs = std::make_unique<Game::Dialog::DialogController>(app.App());
        Game::IGameManager::SetInstance(&manager);
    }
    ~StackFixture() {
        // The scene goes first, while the controllers and sounds its components may use still
        // exist; the rest follows in reverse order of creation.
        app.App().SceneRoot().DestroyChildren();
        Game::IGameManager::SetInstance(nullptr);
        dialogs.reset();
        screens.reset();
        sounds.reset();
        Game::LocalDataPreferenceManager::SetStore(nullptr);
    }

    template <class T, class... Args>
    T& AddDialog(const std::string& name, Args&&... args) {
        // The scene owns the dialog, so the reference ends when the scene's children are
        // destroyed.
        return Game::Dialog::BaseDialog::Create<T>(app.App().SceneRoot().AddChild(name),
                                                   std::forward<Args>(args)...);
    }

    // Button clicks played so far.
    int Clicks() {
        int count = 0;
        for (const auto& event : app.Driver().Sounds()) {
            // Stops are left out, so a click that is played and then stopped counts once. The
            // count runs from the start of the app; compare two readings to measure one action.
            if (event.kind != platform::HeadlessDriver::SoundKind::Stop &&
                event.clipPath.find("ButtonClick") != std::string::npos) {
                ++count;
            }
        }
        return count;
    }
};

}  // namespace StackTest
