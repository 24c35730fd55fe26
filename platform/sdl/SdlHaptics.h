#pragma once

#include "platform/sdl/SdlDeleters.h"

namespace platform {

// The first haptic device's rumble, when the machine has one (a phone's motor,
// a game pad); without one, a vibration is nothing.
class SdlHaptics {
public:
    // Looks for a device only when `wanted`.
    explicit SdlHaptics(bool wanted);
    ~SdlHaptics();

    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool HasDevice() const { return mHaptic != nullptr; }
    void Vibrate();

private:
    bool mSubsystemStarted = false;
    HapticPtr mHaptic;
};

}  // namespace platform
