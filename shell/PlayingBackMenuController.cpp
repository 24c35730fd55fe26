/*
 * Binds the controls of the in-game menu to their actions and keeps a banner ad on screen while
 * the menu shows. Controls are looked up by element name, and one missing from the layout is
 * skipped, so a layout may leave some out. Init and InitFourColorDeck put the stored values into
 * the toggles silently and attach listeners; from then on a player's change runs through click
 * sound, analytics and the matching ...Changed method. ChangeGOState ties the banner to the menu's
 * visibility, and leaving the table goes through a question first while a game is in progress.
 */
#include "shell/PlayingBackMenuController.h"

#include <fmt/format.h>

#include <cctype>
#include <string>
#include <vector>

#include "backend/OnlineClients.h"
#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Files.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/ScreenController.h"
#include "services/AnalyticsManager.h"
#include "services/BannerAdManager.h"
#include "services/DailyReminders.h"
#include "services/OpenHyperlinks.h"
#include "settings/AppDataManager.h"
#include "settings/GameStatisticsManager.h"
#include "settings/MySoundManager.h"
#include "shell/GameManager.h"
#include "shell/MenuRows.h"
#include "shell/UprightMenuFit.h"

namespace Game::Dialog {

namespace {

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold.
std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The speed title's word for a stored speed, or none.
const char* SpeedWord(const std::string& speed) {
    // The match is exact and case-sensitive: "f" gives "Fast", while "F" or "fast" falls through
    // to nullptr and SetSpeedTitle leaves the title alone.
    if (speed == "f") {
        return "Fast";
    }
    if (speed == "m") {
        return "Medium";
    }
    if (speed == "s") {
        return "Slow";
    }
    return nullptr;
}

}  // namespace

PlayingBackMenuController::PlayingBackMenuController(platform::Element& owner, GameServices& services)
    : ShownEntry(owner, EnumDialogs::PlayingBackMenuDialog), mServices(services), mApp(services.App()) {
    SetReminders(&services.Reminders().Reminders());
    if (mApp.Device().webBuild) {
        HideWhatAPageCannotDo();
    }
}

void PlayingBackMenuController::HideWhatAPageCannotDo() {
    for (const char* name : {"ButtonFeedBack", "Container_Vibrations", "Container_Notifications"}) {
        if (platform::Element* element = Owner().FindDescendant(name)) {
            element->SetActive(false);
        }
    }
    // The switches below move up into the rows left empty.
    const platform::Element* column = Owner().FindDescendant("SettingsColumn");
    if (column == nullptr) {
        return;
    }
    // Label and toggle of a row share a suffix: "Sounds" looks up LabelSounds and ToggleSounds. An
    // element that is not found goes into the row as a null pointer.
    std::vector<MenuRows::Row> rows;
    for (const char* row :
         {"AutoPass", "ShowHints", "Sounds", "Vibrations", "Notification", "FourColorDeck"}) {
        rows.push_back({column->FindDescendant(std::string("Label") + row),
                        column->FindDescendant(std::string("Toggle") + row)});
    }
    const float freed = MenuRows::CloseRanks(*column, rows);
    // Upright the panel is one column: what follows the switches comes up, the
    // panel with it, and the two buttons left in the bottom row share it.
    platform::Element* panel = Owner().FindDescendant("Panel");
    if (panel == nullptr) {
        return;
    }
    // The amount CloseRanks reports as freed is handed on here, so the panel shrinks by what the
    // rows gave up.
    UprightMenuFit::Shrink(*panel, {panel->FindChild("TextTitle"), panel->FindChild("ButtonClose"), column},
                           freed);
    platform::Element* leave = panel->FindChild("ButtonLeavePlaying");
    const platform::Element* feedback = panel->FindChild("ButtonFeedBack");
    platform::Element* privacy = panel->FindChild("ButtonPrivacyAndPolicy");
    // All three buttons are needed to share out the row; if one is absent the row keeps its
    // layout.
    if (leave != nullptr && feedback != nullptr && privacy != nullptr) {
        UprightMenuFit::SpreadAroundHidden(*leave, *feedback, *privacy);
    }
}

void PlayingBackMenuController::PlayClick() const {
    mServices.Sounds().PlayButtonClickedSound();
}

// A menu destroyed while open may never get ChangeGOState(false), so the banner is taken down here
// too.
PlayingBackMenuController::~PlayingBackMenuController() {
    if (IsOpened()) {
        HideBannerAd();
    }
}

void PlayingBackMenuController::ChangeGOState(bool setActive) {
    // Read before SetActive, which would overwrite it. Hiding a menu that is already hidden then
    // leaves the banner alone, while every call with true asks for the banner again.
    const bool wasShown = Owner().IsActiveSelf();
    Owner().SetActive(setActive);
    if (setActive) {
        ShowBannerAd();
    } else if (wasShown) {
        HideBannerAd();
    }
}

// Only asks whether an ad may be shown; the banner appears later, from the callback, if at all.
// Without a game manager nobody can answer, so no banner is requested.
void PlayingBackMenuController::ShowBannerAd() {
    MyLogger::Log(this, "ShowBannerAd");
    IGameManager* manager = mServices.Manager();
    if (manager == nullptr) {
        return;
    }
    // The answer may come after the menu (or the services) are gone.
    manager->CanShowAd(BannerAdManager::defaultBannerID,
                       [services = &mServices, alive = Owner().Ref()](bool canShow) {
                           OnlineClients* online = services->Online();
                           const platform::Element* menu = alive.Get();
                           // The menu's state is tested again when the answer arrives, because the
                           // player may have closed the menu meanwhile. A banner shown then would
                           // stay up, since the hide that belonged to that closing has already
                           // run.
                           if (!canShow || online == nullptr || menu == nullptr || !menu->IsActiveSelf()) {
                               return;
                           }
                           BannerAdManager& banner = online->Banner();
                           banner.SetPosition(platform::HouseAds::BannerPosition::TopRight);
                           banner.Show(BannerAdManager::defaultBannerID);
                       });
}

// Also called from the destructor, where an escaping exception would end the program, so a
// std::exception from the banner is logged instead of passed on. Without online clients there is
// no banner to hide.
void PlayingBackMenuController::HideBannerAd() {
    MyLogger::Log(this, "HideBannerAd");
    try {
        if (OnlineClients* online = mServices.Online()) {
            online->Banner().Hide();
        }
    } catch (const std::exception& e) {
        MyLogger::LogException(this, e);
    }
}

// Can be called again to refresh the menu: each bind helper drops the old listeners before adding
// its own, so no handler runs twice. The four-colour switch is not among these parameters and is
// set by InitFourColorDeck.
void PlayingBackMenuController::Init(bool IsAutoPass, bool IsShowHints, bool IsSounds, bool IsVibration,
                                     bool IsNotification, const std::string& currentBackground,
                                     const std::string& currentSpeed) {
    // No PlayClick in this lambda, unlike the other three: OnButtonCloseClicked plays the sound
    // itself, and a second call would double it.
    BindButton("ButtonClose", [this] { OnButtonCloseClicked(); });
    BindButton("ButtonLeavePlaying", [this] {
        PlayClick();
        // Logged on the press, before the question is asked, so it also counts players who then
        // choose to stay.
        AnalyticsManager::LogEvent("PLAYING", {{"ClOSED", std::string("Leave Clicked")}});
        OnLeavePlayingButtonClicked();
    });
    BindButton("ButtonFeedBack", [this] {
        PlayClick();
        OnFeedBackButtonClicked();
    });
    BindButton("ButtonPrivacyAndPolicy", [this] {
        PlayClick();
        OnPrivacyPolicyButtonClicked();
    });

    // The two strings after the value are the analytics parameter name and the name written to the
    // log. The member pointer is the action that receives the new state.
    BindSwitch("ToggleAutoPass", IsAutoPass, "Auto Pass", "ToggleAutoPass", &IPlayingMenu::AutoPassChanged);
    BindSwitch("ToggleShowHints", IsShowHints, "Show Hint", "ToggleShowHints",
               &IPlayingMenu::ShowHintsChanged);
    BindSwitch("ToggleSounds", IsSounds, "Sound", "ToggleSounds", &IPlayingMenu::SoundsChanged);
    BindSwitch("ToggleVibrations", IsVibration, "Vibration", "ToggleVibrations",
               &IPlayingMenu::VibrationsChanged);
    BindSwitch("ToggleNotification", IsNotification, "Notification", "ToggleNotification",
               &IPlayingMenu::NotificationChanged);

    SetSpeedControllers(currentSpeed);
    SetBackGroundController(currentBackground);
}

// Until this is called, the toggle keeps the state its layout gave it and has no listener from
// this class.
void PlayingBackMenuController::InitFourColorDeck(bool isOn) {
    BindSwitch("ToggleFourColorDeck", isOn, "Four Color Deck", "ToggleFourColorDeck",
               &IPlayingMenu::FourColorDeckChanged);
}

void PlayingBackMenuController::BindButton(const char* name, std::function<void()> onClick) {
    platform::Element* element = Owner().FindDescendant(name);
    auto* button = element ? element->GetComponent<platform::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    button->RemoveAllListeners();
    button->AddListener(std::move(onClick));
}

platform::Toggle* PlayingBackMenuController::ToggleNamed(const char* name) const {
    platform::Element* element = Owner().FindDescendant(name);
    return element ? element->GetComponent<platform::Toggle>() : nullptr;
}

// One handler serves all the on/off switches; they differ only in the names and in the member
// function called. The lambda keeps analyticsName and logName as bare pointers, so pass string
// literals or other text that outlives the toggle.
void PlayingBackMenuController::BindSwitch(const char* name, bool value, const char* analyticsName,
                                           const char* logName, void (IPlayingMenu::*changed)(bool)) {
    platform::Toggle* toggle = ToggleNamed(name);
    if (toggle == nullptr) {
        return;
    }
    toggle->RemoveAllListeners();
    // Set without notifying, and before the listener is added, so that showing a stored value does
    // not click, log or store it again.
    toggle->SetIsOnWithoutNotify(value);
    toggle->AddValueChangedListener([this, analyticsName, logName, changed](bool isOn) {
        PlayClick();
        AnalyticsManager::LogEvent("PLAYING_SETTING",
                                   {{analyticsName, std::string(isOn ? "true" : "false")}});
        MyLogger::Log(this, [&] { return fmt::format("{0} Value Changed -{1}", logName, ToText(isOn)); });
        (this->*changed)(isOn);
    });
}

// With "m", the slow and fast toggles are set off, the medium one on, and the title reads "Game
// Speed (Medium)". An unknown speed matches no toggle and leaves the title's text as it was.
void PlayingBackMenuController::SetSpeedControllers(const std::string& currentSpeed) {
    BindSpeed("ToggleSpeedSlow", "s", currentSpeed, "SLOW");
    BindSpeed("ToggleSpeedMedium", "m", currentSpeed, "MEDIUM");
    BindSpeed("ToggleSpeedFast", "f", currentSpeed, "FAST");
    SetSpeedTitle(currentSpeed);
}

void PlayingBackMenuController::BindSpeed(const char* name, const std::string& value,
                                          const std::string& currentSpeed, const char* word) {
    platform::Toggle* toggle = ToggleNamed(name);
    if (toggle == nullptr) {
        return;
    }
    toggle->RemoveAllListeners();
    // Silent for the whole group: turning this one on must not raise a neighbour's handler.
    toggle->SetIsOnWithoutNotify(currentSpeed == value);
    // value is captured as a copy because the parameter refers to a temporary string built from
    // the literal in SetSpeedControllers, which is gone once this method returns.
    toggle->AddValueChangedListener([this, value, word](bool isOn) {
        PlayClick();
        // A toggle also reports being turned off, as when another speed is picked. Only the one
        // turned on carries the new speed, so the change is stored once.
        if (!isOn) {
            return;
        }
        AnalyticsManager::LogEvent("PLAYING_SETTING", {{"Speed Changed", std::string(word)}});
        SpeedChanged(value);
        SetSpeedTitle(value);
    });
}

void PlayingBackMenuController::SetSpeedTitle(const std::string& speed) {
    const char* word = SpeedWord(speed);
    platform::Element* element = Owner().FindDescendant("TitleGameSpeed");
    auto* title = element ? element->GetComponent<platform::Text>() : nullptr;
    // An unknown speed or a layout without the title text changes nothing.
    if (word == nullptr || title == nullptr) {
        return;
    }
    title->SetText(std::string("Game Speed (") + word + ")");
}

void PlayingBackMenuController::SetBackGroundController(const std::string& currentBackground) {
    BindColour("ToggleBackgroundRed", "red", currentBackground);
    BindColour("ToggleBackgroundGreen", "green", currentBackground);
    BindColour("ToggleBackgroundBlue", "blue", currentBackground);
    BindColour("ToggleBackgroundPurple", "purple", currentBackground);
}

// Works like BindSpeed, with value again copied into the listener. The action gets the colour as
// stored, "red", while analytics gets "RED".
void PlayingBackMenuController::BindColour(const char* name, const std::string& value,
                                           const std::string& currentBackground) {
    platform::Toggle* toggle = ToggleNamed(name);
    if (toggle == nullptr) {
        return;
    }
    toggle->RemoveAllListeners();
    toggle->SetIsOnWithoutNotify(currentBackground == value);
    toggle->AddValueChangedListener([this, value](bool isOn) {
        // The colour that was switched off reports as well; returning here keeps it from being
        // applied over the new one.
        if (!isOn) {
            return;
        }
        AnalyticsManager::LogEvent("PLAYING_SETTING", {{"Color Changed", Upper(value)}});
        PlayClick();
        BackGroundChanged(value);
    });
}

void PlayingBackMenuController::OnButtonCloseClicked() {
    MyLogger::Log(this, "onButtonCloseClicked");
    PlayClick();
    mServices.Screens().CloseScreen();
}

// Asks only while a game is in progress, since only then would leaving cut one short; otherwise
// the table is left at once.
void PlayingBackMenuController::OnLeavePlayingButtonClicked() {
    MyLogger::Log(this, "OnLeavePlayingButtonClicked");
    if (GameStatisticsManager::IsGameInProgress()) {
        AskBeforeLeaving();
        return;
    }
    LeaveTable();
}

// Answers and callbacks pair up by position: the first callback belongs to STAY_ANSWER and the
// last to LEAVE_ANSWER, with the middle one left empty. Keep both lists in step when changing
// either.
void PlayingBackMenuController::AskBeforeLeaving() {
    // The alert opens over the menu; either answer closes it first. Staying
    // closes the menu too, back to the game.
    mServices.Dialogs().OpenAlertPopup(
        LEAVE_TITLE, LEAVE_MESSAGE, STAY_ANSWER, "", LEAVE_ANSWER, {},
        [this] {
            MyLogger::Log(this, "Leave Playing declined");
            // Closes only if this menu is on top; otherwise CloseScreen would act on a different
            // screen.
            if (auto* screens = Screen::ScreenController::Instance(); screens && screens->Top() == this) {
                screens->CloseScreen();
            }
        },
        {},
        [this] {
            MyLogger::Log(this, "Leave Playing confirmed");
            LeaveTable();
        },
        std::nullopt, std::nullopt, std::nullopt, mApp.GetResources().LoadSprite("UI/ButtonDanger.png"));
}

// The action is copied to a local, and nothing after CloseScreen touches a member, so this still
// works if closing destroys the menu.
void PlayingBackMenuController::LeaveTable() {
    const auto leave = ActionLeaveButtonClicked;  // kept: closing comes first
    mServices.Screens().CloseScreen();
    ActionExtension::Run(leave);
}

void PlayingBackMenuController::OnFeedBackButtonClicked() {
    MyLogger::Log(this, "OnFeedBackButtonClicked");
    const std::string address =
        FeedbackMailAddress(AppDataManager::Instance().SupportMail(), mApp.Device().productName,
                            AppDataManager::Instance().ApplicationVersion());
    AnalyticsManager::LogEvent("FeedBack Clicked");
    OpenHyperlinks::OpenURL(mApp, address);
}

void PlayingBackMenuController::OnPrivacyPolicyButtonClicked() {
    MyLogger::Log(this, "OnPrivacyPolicyButtonClicked");
    AnalyticsManager::LogEvent("Privacy Policy Clicked");
    OpenHyperlinks::OpenURL(mApp, AppDataManager::Instance().PrivacyPolicyURL());
}

std::string PlayingBackMenuController::FeedbackMailAddress(const std::string& supportMail,
                                                           const std::string& productName,
                                                           const std::string& version) {
    const std::string subject = productName + " - " + version;
    // The three line breaks leave room for the player's text above the product line. For "Cards"
    // and "1.2" the body is "%0A%0A%0ACards%20-%201.2".
    const std::string body = EscapeURL("\n\n\n" + productName + " - " + version);
    return "mailto:" + supportMail + "?subject=" + subject + "&body=" + body;
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes. "%" is
// escaped too, as "%25", so text must pass through only once.
std::string PlayingBackMenuController::EscapeURL(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        // Unsigned, because a negative char is undefined for std::isalnum and would give a
        // negative index into HEX below.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '*') {
            escaped += c;
        } else if (c == ' ') {
            escaped += "%20";  // form encoding writes "+", which mail clients show as is
        } else {
            escaped += '%';
            // High four bits first, then the low four: a line break is 0x0A, so this adds '0' and
            // the next line 'A'.
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace Game::Dialog
