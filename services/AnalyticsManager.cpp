#include "services/AnalyticsManager.h"

#include <deque>

#include "common/core/MyLogger.h"
#include "common/core/PrintDataExtension.h"

namespace Game {

namespace {

struct AnalyticsState {
    AnalyticsManager::Delivery delivery;
    // A queue, so that dropping the oldest of a full list costs nothing
    // (a game logs thousands of events); Recorded() copies it out for tests.
    std::deque<AnalyticsEvent> recorded;
    std::vector<AnalyticsEvent> recordedCopy;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

}  // namespace

void AnalyticsManager::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    auto& state = State();
    AnalyticsEvent event{name, std::move(parameters)};
    if (state.recorded.size() >= RECORD_LIMIT) {
        state.recorded.pop_front();
    }
    state.recorded.push_back(event);
    if (state.delivery) {
        try {
            state.delivery(event);
        } catch (const std::exception& e) {
            MyLogger::LogException(nullptr, e);
        }
    }
    MyLogger::Log(nullptr, [&] {
        if (event.parameters.empty()) {
            return std::string(_TAG) + " LogEvent [" + name + "]";
        }
        return std::string(_TAG) + " LogEvent [Parameter] [name:" + name +
               " ,parameters:" + PrintDataExtension::GetFormatedString(event.parameters) + "]";
    });
}

void AnalyticsManager::SetDelivery(Delivery delivery) {
    State().delivery = std::move(delivery);
}

const std::vector<AnalyticsEvent>& AnalyticsManager::Recorded() {
    auto& state = State();
    state.recordedCopy.assign(state.recorded.begin(), state.recorded.end());
    return state.recordedCopy;
}

void AnalyticsManager::ClearRecorded() {
    State().recorded.clear();
    State().recordedCopy.clear();
}

}  // namespace Game
