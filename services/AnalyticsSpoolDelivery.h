#pragma once

#include "platform/services/AnalyticsSpool.h"

namespace Game {

// While it lives, every event AnalyticsManager logs is also written to the
// analytics spool (and so reaches the collector).
class AnalyticsSpoolDelivery {
public:
    explicit AnalyticsSpoolDelivery(platform::AnalyticsSpool& spool);
    ~AnalyticsSpoolDelivery();
    AnalyticsSpoolDelivery(const AnalyticsSpoolDelivery&) = delete;
    AnalyticsSpoolDelivery& operator=(const AnalyticsSpoolDelivery&) = delete;
};

}  // namespace Game
