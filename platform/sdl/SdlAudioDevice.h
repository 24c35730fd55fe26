#pragma once

#include <SDL.h>

namespace platform {

// The SDL2_mixer output, opened for as long as this object lives. Having no
// audio device is normal (servers, CI, virtual displays): the device then
// stays closed and everything that plays sound keeps silent.
class SdlAudioDevice {
public:
    // Opens the device when `wanted`; closed otherwise or when that fails.
    explicit SdlAudioDevice(bool wanted);
    ~SdlAudioDevice();

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsOpen() const { return mOpen; }
    // Bytes the mixer uses for one second of sound; 0 while closed.
    double BytesPerSecond() const { return mBytesPerSecond; }

private:
    bool mSubsystemStarted = false;
    bool mOpen = false;
    double mBytesPerSecond = 0.0;
};

}  // namespace platform
