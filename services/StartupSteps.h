#pragma once

#include <functional>

namespace Game {

// The outside services the app manager sets up when the app starts, one
// operation per step, called in the start-up's order. The asynchronous steps
// answer on a later frame, never inside the call; a failure is an answer
// (false), never an exception, and the start-up goes on after it.
class StartupSteps {
public:
    using Done = std::function<void(bool ok)>;

    virtual ~StartupSteps() = default;

    // Whether a network is reachable now (the one synchronous network call).
    virtual bool ProbeReachability() = 0;
    // The daily reminders' channel and schedule.
    virtual void ScheduleReminders() = 0;
    // The analytics and crash-report services' dependency check.
    virtual void CheckServices(Done done) = 0;
    // Remote configuration: defaults, fetch and activation.
    virtual void SetUpRemoteConfig(Done done) = 0;
    // The backend's addresses, built from the remote configuration.
    virtual void BuildBackendAddresses() = 0;
    // The device details message to the backend.
    virtual void SendDeviceDetails() = 0;
    // The advertising service.
    virtual void InitialiseAdvertising() = 0;
};

}  // namespace Game
