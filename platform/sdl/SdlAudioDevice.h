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

    enum class Opening { Never, Now, Later };
    // Opens the device now, or at OpenNow() (Later: the program's first frame
    // does not wait for the sound system); closed when that fails.
    explicit SdlAudioDevice(Opening opening);
    ~SdlAudioDevice();

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens a device that was to open later; does nothing otherwise.
    void OpenNow();

    bool IsOpen() const { return mDevice != 0; }
    // Open, or still to be opened: sounds loaded now are wanted later.
    bool MayOpen() const { return IsOpen() || mOpening == Opening::Later; }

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

    void Open();

    Opening mOpening;
    bool mSubsystemStarted = false;
    SDL_AudioDeviceID mDevice = 0;
    SdlMixer mMixer;
};

}  // namespace platform
