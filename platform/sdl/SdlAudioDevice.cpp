#include "platform/sdl/SdlAudioDevice.h"

#include <SDL_mixer.h>

#include <string>

#include "common/core/LogSink.h"

namespace platform {

namespace {

constexpr int FREQUENCY = 44100;
constexpr int CHANNELS = 2;
// Small, so that a click follows the tap closely.
constexpr int CHUNK_BYTES = 1024;

void LogSilent(const std::string& reason) {
    Game::LogSink::Write(Game::LogLevel::Warning, "SdlAudioDevice: no sound, " + reason);
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(bool wanted) {
    if (!wanted) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogSilent(std::string("no audio system: ") + SDL_GetError());
        return;
    }
    mSubsystemStarted = true;
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, CHANNELS, CHUNK_BYTES) != 0) {
        LogSilent(std::string("no audio device: ") + Mix_GetError());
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
