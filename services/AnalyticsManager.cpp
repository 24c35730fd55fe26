#include "services/AnalyticsManager.h"

#include "common/core/MyLogger.h"
#include "common/core/PrintDataExtension.h"

namespace Game {

namespace {

struct AnalyticsState {
    AnalyticsManager::Delivery delivery;
    std::vector<AnalyticsEvent> recorded;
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
        state.recorded.erase(state.recorded.begin());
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
    return State().recorded;
}

void AnalyticsManager::ClearRecorded() {
    State().recorded.clear();
}

}  // namespace Game
