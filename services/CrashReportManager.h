#pragma once

#include <exception>
#include <string>

#include "platform/StandIns.h"

namespace Game {

// Crash-report lines and caught exceptions, handed to the crash spool. It
// acts only in a release build; whatever the spool does wrong stays here.
class CrashReportManager {
public:
    CrashReportManager(platform::AnalyticsSpool& spool, bool releaseBuild);

    void Log(const std::string& log);
    void LogException(const std::exception& e);
    // Whatever is asked, collection follows the release-build flag.
    void SetIsCollectionEnabled(bool value);

private:
    platform::AnalyticsSpool& mSpool;
    bool mReleaseBuild;
};

}  // namespace Game
