#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/AnalyticsEvent.h"

namespace Game {

// Where every analytics event of the app goes. Events are handed, in order, to
// the delivery that the app installs (AnalyticsSpoolDelivery: the analytics
// spool); with none installed they are only kept in the recent list, which
// tests read.
class AnalyticsManager {
public:
    using Delivery = std::function<void(const AnalyticsEvent&)>;

    static void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {});
    static void SetDelivery(Delivery delivery);

    // The events logged since the last ClearRecorded, oldest first (the last
    // RECORD_LIMIT of them); a copy, good until the next call.
    static const std::vector<AnalyticsEvent>& Recorded();
    static void ClearRecorded();

    static constexpr std::size_t RECORD_LIMIT = 4096;
    static constexpr const char* _TAG = " ** Zephrin Analytics Manager ** ";
};

}  // namespace Game
