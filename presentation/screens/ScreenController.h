#pragma once

#include <functional>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#include "platform/Elements.h"
#include "presentation/screens/BaseScreen.h"
#include "presentation/screens/IScreen.h"
#include "presentation/screens/SceneCatalog.h"
#include "presentation/screens/Singleton.h"

namespace platform {
class Application;
class Element;
}  // namespace platform

namespace Game::Sounds {
class MySoundManager;
}

namespace Game::Screen {

// The one stack through which every screen and dialog is shown and hidden; it
// decides what the back key does. One instance, owned by the app object.
class ScreenController : public BaseClass::Generic::Singleton<ScreenController> {
public:
    // One stack entry: the screen and, when it is a component, its element, so
    // an entry whose element went away is never called.
    struct StackEntry {
        IScreen* screen = nullptr;
        platform::ElementRef element;
        bool tracked = false;

        IScreen* Get() const { return (!tracked || element.IsAlive()) ? screen : nullptr; }
        std::string ToString() const;
    };

    // Polls the back key once per frame (on its own persistent element).
    ScreenController(platform::Application& app, Sounds::MySoundManager& sounds);
    ~ScreenController();

    // Pushes a full screen and closes the one that was on top once it is open.
    void OpenScreen(IScreen* screen, bool IsClosePrevious, ActionListener listener = {});
    // Pushes a dialog over whatever is shown.
    // Both raise the opened entry's element above everything shown beside it,
    // whatever the order of the scene's layout.
    void OpenDialog(IScreen* screen, ActionListener listener = {});
    // Pops and closes the top entry, with the click sound.
    void CloseLastScreen();
    // Closes the top entry and brings back the one below.
    void CloseScreen();
    // The back action.
    void OnBackPressed();
    // Forgets every entry (ClearData on each, top first) and empties the stack.
    void ClearStackOnSceneChanges();

    // Every BaseScreen of the current scene is scanned once and cached until ClearList.
    IScreen* FindScreenToLoad(EnumScreens screenId);
    // The screen of the current scene that offers T, with its stack entry.
    template <class T>
    Found<T> Find() {
        return mScreens.Find<T>();
    }
    void ClearList();

    std::size_t StackSize() const { return ScreenList.size(); }
    // The top entry, or null.
    IScreen* Top() const;
    // Called after every change of the stack (an entry pushed or taken off, or
    // the stack emptied), while `owner` lives.
    void AddStackListener(const platform::ElementRef& owner, std::function<void()> listener);

    // False while a scene change is in progress: the back key is then ignored.
    bool HandleBackButtonResponse = true;

private:
    void NotifyStackChanged();

    std::stack<StackEntry> ScreenList;
    std::vector<std::pair<platform::ElementRef, std::function<void()>>> mStackListeners;
    SceneCatalog<BaseScreen> mScreens;
    platform::Application& mApp;
    Sounds::MySoundManager& mSounds;
    platform::Element* mHost = nullptr;  // persistent; hosts the back key check
};

}  // namespace Game::Screen
