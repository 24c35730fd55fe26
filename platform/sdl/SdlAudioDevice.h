#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/SdlMixer.h"

namespace platform {

// The sound output, open for as long as this object lives: 16-bit stereo at
// 44.1 kHz, summed by the mixer on SDL's audio thread. Having no audio device
// is normal (servers, CI, virtual displays): the device then stays closed and
// everything that plays sound keeps silent.
class SdlAudioDevice {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 2;
    static constexpr int BYTES_PER_FRAME = CHANNELS * 2;

    // Opens the device when `wanted`; closed otherwise or when that fails.
    explicit SdlAudioDevice(bool wanted);
    ~SdlAudioDevice();

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsOpen() const { return mDevice != 0; }

    // Held around every use of the mixer from the game's thread: the audio
    // thread waits meanwhile. Does nothing while the device is closed.
    class Lock {
    public:
        explicit Lock(const SdlAudioDevice& device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID mDevice;
    };
    // Under a Lock only.
    SdlMixer& Mixer() { return mMixer; }
    const SdlMixer& Mixer() const { return mMixer; }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes);

    bool mSubsystemStarted = false;
    SDL_AudioDeviceID mDevice = 0;
    SdlMixer mMixer;
};

}  // namespace platform
