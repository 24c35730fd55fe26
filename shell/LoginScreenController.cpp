/*
 * Fills in the login screen when OnShown runs Init, and turns a tap on its play button into a
 * stored consent and a move to the home scene. The constructor attaches the link handler to the
 * consent text, while Init sets the texts, the button's listener and the consent's visibility from
 * the stored flag. OnPlayClicked writes that flag, so a later Init reads it as accepted.
 */
#include "shell/LoginScreenController.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "presentation/screens/GameManagerContract.h"
#include "services/AnalyticsManager.h"
#include "services/OpenHyperlinks.h"
#include "settings/AppDataManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "settings/ScreenLayoutDataController.h"

namespace Game::Screen {

namespace {

constexpr const char* CONSENT_TEXT = "TextTermOfServicesAndPrivacyPolicy";

}  // namespace

LoginScreenController::LoginScreenController(platform::Element& owner, GameServices& services)
    : ShownEntry(owner, EnumScreens::LoginScreen), mServices(services) {
    if (platform::Element* consent = owner.FindDescendant(CONSENT_TEXT)) {
        const AppDataManager& record = AppDataManager::Instance();
        // Added here and not in Init, so that running Init again does not attach a second handler
        // to the same text.
        consent->AddComponent<OpenHyperlinks>(
            services.App(), std::vector<std::string>{record.TermOfServiceURL(), record.PrivacyPolicyURL()});
    }
}

void LoginScreenController::Init() {
    if (platform::Element* version = Owner().FindDescendant("TextGameVersion")) {
        if (auto* text = version->GetComponent<platform::Text>()) {
            text->SetText("(" + AppDataManager::Instance().ApplicationVersion() + ")");
        }
    }
    if (platform::Element* login = Owner().FindDescendant("LoginButton")) {
        if (auto* button = login->GetComponent<platform::Button>()) {
            // Clearing first keeps a single listener however often Init runs; otherwise one tap
            // would call OnPlayClicked once for each earlier Init.
            button->RemoveAllListeners();
            button->AddListener([this] { OnPlayClicked(); });
        }
    }
    platform::Element* consent = Owner().FindDescendant(CONSENT_TEXT);
    if (consent == nullptr) {
        return;
    }
    const bool accepted =
        LocalDataPreferenceManager::GetBool(LocalDataPreferenceManager::KeyTermOfServicesAccepted,
                                            LocalDataPreferenceManager::default_TermOfServiceAccepted);
    if (!accepted) {
        // Sent at every Init until the flag is stored, so one device can report more than once
        // before its first tap on play.
        LogDeviceData();
    }
    // A web build keeps the text visible even after acceptance. Elsewhere an accepted flag gives
    // false || false, which hides it.
    consent->SetActive(!accepted || mServices.App().Device().webBuild);
    if (auto* text = consent->GetComponent<platform::Text>()) {
        text->SetText(AppDataManager::Instance().LoginScreenPrivacyAndTermText());
    }
}

void LoginScreenController::LogDeviceData() const {
    const platform::DeviceFacts& device = mServices.App().Device();
    const ScreenLayoutDataController& screen = mServices.Screen();
    AnalyticsManager::LogEvent(
        "Device Data",
        {{"Plateform", device.platformName},
         {"Download from", device.installerName},
         {"Dimensions", fmt::format("{0}X{1}", screen.ScreenWidth, screen.ScreenHeight)},
         {"InstallMode", device.installMode.empty() ? std::string("Unknown") : device.installMode},
         {"Language", device.language},
         {"MobilePlatform", std::string(device.mobile ? "True" : "False")}});
}

void LoginScreenController::OnPlayClicked() {
    mServices.Sounds().PlayButtonClickedSound();
    // Stored before the manager is looked up, so the consent is kept even when there is no manager
    // to load the home scene.
    LocalDataPreferenceManager::SetBool(LocalDataPreferenceManager::KeyTermOfServicesAccepted, true);
    if (IGameManager* manager = mServices.Manager()) {
        manager->LoadScene(IGameManager::SceneHome);
    }
}

}  // namespace Game::Screen
