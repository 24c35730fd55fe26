#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Elements.h"
#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/ShownEntry.h"

namespace platform {
class Text;
}  // namespace platform

namespace Game {
class GameServices;
class SimpleButtonController;
}  // namespace Game

namespace Game::Dialog {

// The generic alert: a title, a description and up to four buttons (close,
// left, neutral, right). A button shows only with an action (and, for the
// three text buttons, a label). A tap closes the alert first, then runs the
// caller's action. The back key never dismisses it.
class SimpleAlertDialogController : public Screen::ShownEntry<BaseDialog> {
public:
    using Background = std::optional<platform::Sprite>;

    SimpleAlertDialogController(platform::Element& owner, GameServices& services);

    bool IsCancelable() const override { return false; }

    void Init();
    SimpleAlertDialogController& SetTitle(const std::string& value);
    SimpleAlertDialogController& SetDescription(const std::string& value);
    SimpleAlertDialogController& SetCloseButton(const Background& background,
                                                std::function<void()> ActionClick);
    SimpleAlertDialogController& SetLeftButton(const std::string& text, const Background& background,
                                               std::function<void()> ActionClick);
    SimpleAlertDialogController& SetNeutralButton(const std::string& text, const Background& background,
                                                  std::function<void()> ActionClick);
    SimpleAlertDialogController& SetRightButton(const std::string& text, const Background& background,
                                                std::function<void()> ActionClick);
    void CloseDialog();

private:
    SimpleButtonController* ButtonNamed(const char* name) const;
    platform::Text* TextNamed(const char* name) const;
    void SetText(const char* name, const std::string& value);
    void SetTextButton(const char* name, const char* logLine, const std::string& text,
                       const Background& background, std::function<void()> ActionClick);
    // The alert's own handler: log, close, then the caller's action.
    std::function<void()> Handler(const char* logLine, std::function<void()> ActionClick);

    GameServices& mServices;
};

}  // namespace Game::Dialog
