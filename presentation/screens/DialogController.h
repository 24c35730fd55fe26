#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Elements.h"

#include "presentation/screens/IScreen.h"
#include "presentation/screens/SceneCatalog.h"
#include "presentation/screens/Singleton.h"

namespace platform {
class Application;
}  // namespace platform

#include "presentation/screens/BaseDialog.h"

namespace Game::Dialog {

// Finds the dialogs of the current scene by identifier. One instance, owned by
// the app object.
class DialogController : public BaseClass::Generic::Singleton<DialogController> {
public:
    explicit DialogController(platform::Application& app);

    // Every BaseDialog of the current scene (hidden ones included) is scanned
    // once and cached until ClearList; null when none carries the identifier.
    Game::Screen::IScreen* FindDialogToLoad(Game::Screen::EnumDialogs dialogID);
    // The dialog of the current scene that offers T (its class or an
    // interface such as IScoreBoard), with its stack entry.
    template <class T>
    Game::Screen::Found<T> Find() {
        return mDialogs.Find<T>();
    }
    void ClearList();

    // Fills the scene's alert dialog in its fixed order and opens it; nothing
    // when the scene has none. Empty texts and absent actions hide their part.
    void OpenAlertPopup(const std::string& title, const std::string& description,
                        const std::string& LeftButtonText, const std::string& CenterButtonText,
                        const std::string& RightButtonText, std::function<void()> OnCloseButton = {},
                        std::function<void()> OnLeftButton = {}, std::function<void()> OnCenterButton = {},
                        std::function<void()> OnRightButton = {},
                        const std::optional<platform::Sprite>& imgCloseButton = {},
                        const std::optional<platform::Sprite>& imgLeftButton = {},
                        const std::optional<platform::Sprite>& imgCenterButton = {},
                        const std::optional<platform::Sprite>& imgRightButton = {});

private:
    Game::Screen::SceneCatalog<BaseDialog> mDialogs;
};

}  // namespace Game::Dialog
