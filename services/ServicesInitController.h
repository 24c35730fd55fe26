#pragma once

#include <functional>

#include "platform/StandIns.h"
#include "services/CrashReportManager.h"

namespace Game {

// The start-up check of the analytics and crash services: when their
// dependencies are there, crash collection is switched on.
class ServicesInitController {
public:
    ServicesInitController(platform::AnalyticsSpool& spool, CrashReportManager& crashReports,
                           bool releaseBuild);

    // `done` runs once the check is over, whatever it found.
    void Init(const std::function<void()>& done);
    bool HasDefaultInstance() const { return mDefaultInstance; }

private:
    platform::AnalyticsSpool& mSpool;
    CrashReportManager& mCrashReports;
    bool mReleaseBuild;
    bool mDefaultInstance = false;
};

}  // namespace Game
