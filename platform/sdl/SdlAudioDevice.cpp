#include "platform/sdl/SdlAudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/core/MyLogger.h"

namespace platform {

namespace {

// Small, so that a click follows the tap closely.
constexpr Uint16 BUFFER_FRAMES = 512;

// The player learns one thing: that the game runs without sound. The audio
// libraries' own reasons go to the log of a development run only.
void LogSilent(const std::string& reason) {
    std::fputs("Sound is off: no audio device was found.\n", stderr);
    Game::MyLogger::Log(nullptr, "SdlAudioDevice: no sound, " + reason);
}

// While the audio system looks for a device, the sound libraries below SDL
// write their own lines straight to stderr; they are held back for that time.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        mSaved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (mSaved >= 0 && null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            ::close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (mSaved >= 0) {
            ::dup2(mSaved, STDERR_FILENO);
            ::close(mSaved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved = -1;
};

}  // namespace

SdlAudioDevice::SdlAudioDevice(Opening opening) : mOpening(opening) {
    if (mOpening == Opening::Now) {
        Open();
    }
}

void SdlAudioDevice::OpenNow() {
    if (mOpening == Opening::Later) {
        Open();
    }
}

void SdlAudioDevice::Open() {
    mOpening = Opening::Now;
    std::string failure;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("no audio system: ") + SDL_GetError();
        } else {
            mSubsystemStarted = true;
            SDL_AudioSpec spec{};
            spec.freq = FREQUENCY;
            spec.format = AUDIO_S16SYS;
            spec.channels = CHANNELS;
            spec.samples = BUFFER_FRAMES;
            spec.callback = &SdlAudioDevice::Fill;
            spec.userdata = this;
            // No changes allowed: SDL converts to whatever the device plays.
            mDevice = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
            if (mDevice == 0) {
                failure = std::string("no audio device: ") + SDL_GetError();
            }
        }
    }
    if (!failure.empty()) {
        LogSilent(failure);
        return;
    }
    SDL_PauseAudioDevice(mDevice, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice);
    }
    if (mSubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SDLCALL SdlAudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->mMixer.Mix(reinterpret_cast<std::int16_t*>(stream),
                       static_cast<std::size_t>(bytes) / BYTES_PER_FRAME);
}

SdlAudioDevice::Lock::Lock(const SdlAudioDevice& device) : mDevice(device.mDevice) {
    if (mDevice != 0) {
        SDL_LockAudioDevice(mDevice);
    }
}

SdlAudioDevice::Lock::~Lock() {
    if (mDevice != 0) {
        SDL_UnlockAudioDevice(mDevice);
    }
}

}  // namespace platform
