#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "services/AnalyticsEvent.h"

namespace Game {

// Where every analytics event of the app goes. Events are handed, in order, to
// the delivery that the app installs (AnalyticsSpoolDelivery: the analytics
// spool); with none installed they are only kept in the recent list, which
// tests read. The app's services own the one manager (GameServices::Analytics());
// the class-wide calls reach it, and with no app running an event is only logged.
class AnalyticsManager {
public:
    using Delivery = std::function<void(const AnalyticsEvent&)>;

    AnalyticsManager();
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    // The running app's manager; null while none runs.
    static AnalyticsManager* getInstance();

    static void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {});
    static void SetDelivery(Delivery delivery);

    // The events logged since the last ClearRecorded, oldest first (the last
    // RECORD_LIMIT of them); a copy, good until the next call.
    static const std::vector<AnalyticsEvent>& Recorded();
    static void ClearRecorded();

    static constexpr std::size_t RECORD_LIMIT = 4096;
    static constexpr const char* _TAG = " ** Zephrin Analytics Manager ** ";

private:
    Delivery mDelivery;
    // A queue, so that dropping the oldest of a full list costs nothing
    // (a game logs thousands of events); Recorded() copies it out for tests.
    std::deque<AnalyticsEvent> mRecorded;
    std::vector<AnalyticsEvent> mRecordedCopy;
};

}  // namespace Game
