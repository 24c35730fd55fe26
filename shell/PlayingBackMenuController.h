#pragma once

#include <string>

#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/PlayingMenuContract.h"
#include "presentation/screens/ShownEntry.h"

namespace platform {
class Application;
class Button;
class Text;
class Toggle;
}  // namespace platform

namespace Game {
class GameServices;
}

namespace Game::Dialog {

// The in-game menu: the player's switches, speed and table colour, and the
// close, leave, feedback and privacy buttons. Every change goes to the table
// through the IPlayingMenu actions and is then stored by the menu's side
// (IPlayingMenu's ...Changed).
class PlayingBackMenuController : public Screen::ShownEntry<BaseDialog>, public IPlayingMenu {
public:
    // While a game is running, leaving asks first.
    static constexpr const char* LEAVE_TITLE = "Leave this game?";
    static constexpr const char* LEAVE_MESSAGE =
        "The game ends here and counts as left unfinished in your statistics.";
    static constexpr const char* STAY_ANSWER = "Keep Playing";
    static constexpr const char* LEAVE_ANSWER = "Leave";

    PlayingBackMenuController(platform::Element& owner, GameServices& services);
    ~PlayingBackMenuController() override;

    // Shows the given values without raising any action, and binds the handlers.
    void InitFourColorDeck(bool isOn) override;
    void Init(bool IsAutoPass, bool IsShowHints, bool IsSounds, bool IsVibration, bool IsNotification,
              const std::string& currentBackground, const std::string& currentSpeed) override;
    void SetSpeedControllers(const std::string& currentSpeed);
    void SetBackGroundController(const std::string& currentBackground);

    void OnButtonCloseClicked();
    void OnLeavePlayingButtonClicked();
    void OnFeedBackButtonClicked();
    void OnPrivacyPolicyButtonClicked();

    void ShowBannerAd();
    void HideBannerAd();
    void ChangeGOState(bool setActive);

    // "mailto:<support>?subject=<product> - <version>&body=<escaped body>".
    static std::string FeedbackMailAddress(const std::string& supportMail, const std::string& productName,
                                           const std::string& version);
    // Form encoding for a URL query with every space as "%20".
    static std::string EscapeURL(const std::string& text);

protected:
    // The element and, while it shows, the banner.
    void SetShown(bool shown) override { ChangeGOState(shown); }

private:
    void AskBeforeLeaving();
    // Closes the menu, then leaves the table.
    void LeaveTable();
    // A page gives no feedback mail, vibration or reminders: their rows go,
    // and the rows below close ranks.
    void HideWhatAPageCannotDo();
    void BindButton(const char* name, std::function<void()> onClick);
    void BindSwitch(const char* name, bool value, const char* analyticsName, const char* logName,
                    void (IPlayingMenu::*changed)(bool));
    void BindSpeed(const char* name, const std::string& value, const std::string& currentSpeed,
                   const char* word);
    void BindColour(const char* name, const std::string& value, const std::string& currentBackground);
    void SetSpeedTitle(const std::string& speed);
    platform::Toggle* ToggleNamed(const char* name) const;

    void PlayClick() const;

    GameServices& mServices;
    platform::Application& mApp;
};

}  // namespace Game::Dialog
