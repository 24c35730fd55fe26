/*
 * Connects the analytics manager to the spool: the installed delivery rebuilds an event's
 * parameters in the spool's own type, in the same order, and logs them under the event's name. The
 * delivery keeps a reference to the spool, so the spool must outlive this object, whose destructor
 * clears the delivery.
 */
#include "services/AnalyticsSpoolDelivery.h"

#include "services/AnalyticsManager.h"

namespace Game {

AnalyticsSpoolDelivery::AnalyticsSpoolDelivery(platform::AnalyticsSpool& spool) {
    // SetDelivery does nothing without a running manager, so the manager has to exist before this
    // object is made.
    AnalyticsManager::SetDelivery([&spool](const AnalyticsEvent& event) {
        std::vector<platform::AnalyticsSpool::Parameter> parameters;
        parameters.reserve(event.parameters.size());
        for (const AnalyticsParameter& parameter : event.parameters) {
            // The visit passes a text on as text and an integer as an integer, so numbers are not
            // turned into strings.
            std::visit(
                [&](const auto& value) {
                    parameters.push_back({parameter.name, value});
                },
                parameter.value);
        }
        spool.LogEvent(event.name, parameters);
    });
}

AnalyticsSpoolDelivery::~AnalyticsSpoolDelivery() {
    AnalyticsManager::SetDelivery({});
}

platform::AnalyticsSpool::LineStamp AnalyticsSpoolDelivery::LineStampOf(const platform::DeviceFacts& device) {
    return {device.uniqueDeviceId, device.version, device.sessionId, device.development};
}

}  // namespace Game
