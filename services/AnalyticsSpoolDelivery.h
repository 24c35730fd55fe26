#pragma once

#include "platform/Device.h"
#include "platform/StandIns.h"

namespace Game {

// While it lives, every event AnalyticsManager logs is also written to the
// analytics spool (and so reaches the collector).
class AnalyticsSpoolDelivery {
public:
    explicit AnalyticsSpoolDelivery(platform::AnalyticsSpool& spool);
    ~AnalyticsSpoolDelivery();
    AnalyticsSpoolDelivery(const AnalyticsSpoolDelivery&) = delete;
    AnalyticsSpoolDelivery& operator=(const AnalyticsSpoolDelivery&) = delete;

    // What the game's spooled lines carry: this device, this version, this
    // launch, and on a development host (--dev) the test mark that keeps its
    // lines out of the studio's figures.
    static platform::AnalyticsSpool::LineStamp LineStampOf(const platform::DeviceFacts& device);
};

}  // namespace Game
