/*
 * Records each logged event, passes it to the installed delivery and writes it to the log. The
 * static calls find the manager through AppInstance, where the constructor puts it and the
 * destructor takes it out. With no manager there, LogEvent still writes its log line, while
 * setting a delivery or clearing the record does nothing.
 */
#include "services/AnalyticsManager.h"

#include "common/core/AppInstance.h"
#include "common/core/MyLogger.h"
#include "common/core/PrintDataExtension.h"

namespace Game {

AnalyticsManager::AnalyticsManager() {
    AppInstance<AnalyticsManager>::Install(this);
}

AnalyticsManager::~AnalyticsManager() {
    AppInstance<AnalyticsManager>::Remove(this);
}

AnalyticsManager* AnalyticsManager::getInstance() {
    return AppInstance<AnalyticsManager>::Get();
}

void AnalyticsManager::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    AnalyticsEvent event{name, std::move(parameters)};
    if (AnalyticsManager* manager = getInstance()) {
        // Dropping the oldest before the push keeps the bound: with 4096 held, one goes and the
        // new event makes 4096 again.
        if (manager->mRecorded.size() >= RECORD_LIMIT) {
            manager->mRecorded.pop_front();
        }
        manager->mRecorded.push_back(event);
        if (manager->mDelivery) {
            // A std::exception from the delivery stops here: the event is already recorded, and
            // the log line below is still written.
            try {
                manager->mDelivery(event);
            } catch (const std::exception& e) {
                MyLogger::LogException(nullptr, e);
            }
        }
    }
    MyLogger::Log(nullptr, [&] {
        // The parameters were moved into the event above, so the text has to be built from there.
        if (event.parameters.empty()) {
            return std::string(_TAG) + " LogEvent [" + name + "]";
        }
        return std::string(_TAG) + " LogEvent [Parameter] [name:" + name +
               " ,parameters:" + PrintDataExtension::GetFormatedString(event.parameters) + "]";
    });
}

void AnalyticsManager::SetDelivery(Delivery delivery) {
    if (AnalyticsManager* manager = getInstance()) {
        manager->mDelivery = std::move(delivery);
    }
}

const std::vector<AnalyticsEvent>& AnalyticsManager::Recorded() {
    static const std::vector<AnalyticsEvent> none;
    AnalyticsManager* manager = getInstance();
    if (manager == nullptr) {
        return none;
    }
    manager->mRecordedCopy.assign(manager->mRecorded.begin(), manager->mRecorded.end());
    return manager->mRecordedCopy;
}

void AnalyticsManager::ClearRecorded() {
    if (AnalyticsManager* manager = getInstance()) {
        manager->mRecorded.clear();
        // A reference handed out earlier by Recorded() points to this list, so it sees it go empty
        // too.
        manager->mRecordedCopy.clear();
    }
}

}  // namespace Game
