/*
 * Passes log lines and caught exceptions to the spool in a release build and drops them in any
 * other. Both calls swallow whatever the spool throws, so reporting a failure cannot cause another
 * one in the caller.
 */
#include "services/CrashReportManager.h"

#include "common/core/MyLogger.h"
#include "common/core/TypeName.h"

namespace Game {

CrashReportManager::CrashReportManager(platform::AnalyticsSpool& spool, bool releaseBuild)
    : mSpool(spool), mReleaseBuild(releaseBuild) {
    MyLogger::Log(this, "CrashReportManager Constructor Called...");
}

void CrashReportManager::Log(const std::string& log) {
    if (!mReleaseBuild) {
        return;
    }
    try {
        mSpool.Log(log);
    } catch (...) {
    }
}

void CrashReportManager::LogException(const std::exception& e) {
    if (!mReleaseBuild) {
        return;
    }
    try {
        // typeid on the reference gives the thrown object's real type, so a std::runtime_error
        // passed as std::exception is reported under its own type, followed by its message.
        mSpool.LogException(SimpleTypeName(typeid(e)) + ": " + e.what());
    } catch (...) {
    }
}

void CrashReportManager::SetIsCollectionEnabled(bool) {
    mSpool.SetCrashCollectionEnabled(mReleaseBuild);
}

}  // namespace Game
