#pragma once

#include <string>

namespace Game {

// The application's fixed record: version, addresses and texts of the login
// and information screens, the support mail and the build switches. One
// instance for the run; the app configures it once at start from the
// development-host flag, before anything reads it.
class AppDataManager {
public:
    static AppDataManager& Instance();
    // Called once by the app at start. Outside the development host nothing is
    // logged and no test advertisements are asked for.
    static void Configure(bool developmentHost);

    const std::string& LorvaneWebsiteURL() const { return mWebsite; }
    const std::string& PrivacyPolicyURL() const { return mPrivacyPolicy; }
    const std::string& TermOfServiceURL() const { return mTermOfService; }
    const std::string& ApplicationVersion() const { return mVersion; }
    const std::string& LoginScreenPrivacyAndTermText() const { return mConsentText; }
    const std::string& SupportMail() const { return mSupportMail; }
    const std::string& DeveloperName() const { return mDeveloperName; }
    const std::string& DeveloperContactURL() const { return mDeveloperContact; }
    const std::string& RulesProviderName() const { return mRulesProvider; }
    const std::string& RulesInfoURL() const { return mRulesInfo; }
    bool ShowLogs() const { return mDevelopmentHost; }
    bool ShowTestAds() const { return mDevelopmentHost; }
    static constexpr bool IsReleaseBuild() { return true; }

private:
    AppDataManager();

    bool mDevelopmentHost = false;
    std::string mWebsite;
    std::string mPrivacyPolicy;
    std::string mTermOfService;
    std::string mVersion;
    std::string mConsentText;
    std::string mSupportMail;
    std::string mDeveloperName;
    std::string mDeveloperContact;
    std::string mRulesProvider;
    std::string mRulesInfo;
};

}  // namespace Game
