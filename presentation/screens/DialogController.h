#pragma once

#include <vector>

#include "platform/ElementRef.h"
#include "presentation/screens/IScreen.h"
#include "presentation/screens/Singleton.h"

namespace platform {
class Application;
}  // namespace platform

namespace Game::Dialog {

class BaseDialog;

// Finds the dialogs of the current scene by identifier. One instance, owned by
// the app object.
class DialogController : public BaseClass::Generic::Singleton<DialogController> {
public:
    explicit DialogController(platform::Application& app);

    // Every BaseDialog of the current scene (hidden ones included) is scanned
    // once and cached until ClearList; null when none carries the identifier.
    Game::Screen::IScreen* FindDialogToLoad(Game::Screen::EnumDialogs dialogID);
    void ClearList();

private:
    std::vector<BaseDialog*> dialogsInCurrentScene;
    std::vector<platform::ElementRef> dialogElements;  // the elements of the cached dialogs
    platform::Application& mApp;
};

}  // namespace Game::Dialog
