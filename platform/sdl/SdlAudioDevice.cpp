#include "platform/sdl/SdlAudioDevice.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/core/MyLogger.h"

namespace platform {

namespace {

constexpr int FREQUENCY = 44100;
constexpr int CHANNELS = 2;
// Small, so that a click follows the tap closely.
constexpr int CHUNK_BYTES = 1024;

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

SdlAudioDevice::SdlAudioDevice(bool wanted) {
    if (!wanted) {
        return;
    }
    std::string failure;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("no audio system: ") + SDL_GetError();
        } else {
            mSubsystemStarted = true;
            if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, CHANNELS, CHUNK_BYTES) != 0) {
                failure = std::string("no audio device: ") + Mix_GetError();
            }
        }
    }
    if (!failure.empty()) {
        LogSilent(failure);
        return;
    }
    mOpen = true;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        mBytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    }
}

SdlAudioDevice::~SdlAudioDevice() {
    if (mOpen) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (mSubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace platform
