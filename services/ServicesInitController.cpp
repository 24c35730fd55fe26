/*
 * Runs the dependency check in release builds only and, when the answer is "Available", marks the
 * default instance as present and turns crash collection on. Other builds skip the check and leave
 * both as they were.
 */
#include "services/ServicesInitController.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"

namespace Game {

ServicesInitController::ServicesInitController(platform::AnalyticsSpool& spool,
                                               CrashReportManager& crashReports, bool releaseBuild)
    : mSpool(spool), mCrashReports(crashReports), mReleaseBuild(releaseBuild) {
    MyLogger::Log(this, "ServicesInitController Constructor Called...");
}

void ServicesInitController::Init(const std::function<void()>& done) {
    MyLogger::Log(this, "Init called...");
    if (mReleaseBuild) {
        const std::string status = mSpool.CheckDependencies();
        if (status == "Available") {
            mDefaultInstance = true;
            MyLogger::LogError(this, "resolved all Zephrin dependencies: " + status);
            mCrashReports.SetIsCollectionEnabled(true);
        } else {
            MyLogger::LogError(this, "Could not resolve all Zephrin dependencies: " + status);
        }
    }
    // Outside the branches, so a failed or skipped check does not hold up the start-up.
    ActionExtension::Run(done);
}

}  // namespace Game
