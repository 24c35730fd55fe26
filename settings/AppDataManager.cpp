#include "settings/AppDataManager.h"

#include "common/core/MyLogger.h"

namespace Game {

AppDataManager& AppDataManager::Instance() {
    static AppDataManager instance;
    return instance;
}

void AppDataManager::Configure(bool developmentHost) {
    Instance().mDevelopmentHost = developmentHost;
    // Every log line of the app asks this record whether to print.
    MyLogger::SetPrintSwitch([] { return Instance().ShowLogs(); });
}

// The addresses and names are build settings (CMake cache variables of the
// settings library), so a build for another shop or site changes no code.
AppDataManager::AppDataManager()
    : mWebsite(PELLMARA_WEBSITE_URL),
      mPrivacyPolicy(mWebsite + "/privacypolicy"),
      mTermOfService(mWebsite + "/termsOfService"),
      mVersion(PELLMARA_VERSION),
      mSupportMail(PELLMARA_SUPPORT_MAIL),
      mDeveloperName(PELLMARA_DEVELOPER_NAME),
      mDeveloperContact(PELLMARA_DEVELOPER_CONTACT_URL),
      mRulesProvider(PELLMARA_RULES_SITE_URL),
      mRulesInfo(mRulesProvider + "/layout/sevens.html") {
    mConsentText =
        "By tapping a 'Play Now', you agree to Lorvane's <link=\"" + mTermOfService +
        "\"><color=\"yellow\"><u>Terms of Service</u></color></link> and \n acknowledge our <link=\"" +
        mPrivacyPolicy + "\"><color=\"yellow\"><u>Privacy Policy</u></color></link> applies.";
}

}  // namespace Game
