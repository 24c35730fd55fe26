#include "platform/sdl/SdlClips.h"

#include <SDL_mixer.h>

#include <fstream>

#include "common/core/LogSink.h"
#include "platform/sdl/WavFile.h"

namespace platform {

SdlClips::SdlClips(const SdlAudioDevice& device) : mDevice(device) {}

ClipInfo SdlClips::Load(const std::string& path) {
    if (const auto known = mByPath.find(path); known != mByPath.end()) {
        return {known->second, mClips[known->second.id - 1].lengthSeconds};
    }
    if (!mDevice.IsOpen()) {
        return LoadSilent(path);
    }
    ChunkPtr chunk{Mix_LoadWAV(path.c_str())};
    if (!chunk) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlClips: cannot load clip " + path + ": " + Mix_GetError());
        return {};
    }
    const double bytesPerSecond = mDevice.BytesPerSecond();
    const auto length = static_cast<float>(
        bytesPerSecond > 0.0 ? chunk->alen / bytesPerSecond : WavFile::ReadLengthSeconds(path).value_or(0.0));
    mClips.push_back({std::move(chunk), length});
    const ClipHandle handle{static_cast<std::uint32_t>(mClips.size())};
    mByPath.emplace(path, handle);
    return {handle, length};
}

ClipInfo SdlClips::LoadSilent(const std::string& path) {
    if (!std::ifstream(path, std::ios::binary)) {
        Game::LogSink::Write(Game::LogLevel::Error, "SdlClips: cannot open clip " + path);
        return {};
    }
    const auto length = WavFile::ReadLengthSeconds(path);
    if (!length) {
        Game::LogSink::Write(Game::LogLevel::Warning,
                             "SdlClips: without a sound device the length of " + path + " is unknown");
    }
    mClips.push_back({nullptr, static_cast<float>(length.value_or(0.0))});
    const ClipHandle handle{static_cast<std::uint32_t>(mClips.size())};
    mByPath.emplace(path, handle);
    return {handle, mClips.back().lengthSeconds};
}

Mix_Chunk* SdlClips::Find(ClipHandle handle) const {
    if (!handle.IsValid() || handle.id > mClips.size()) {
        return nullptr;
    }
    return mClips[handle.id - 1].chunk.get();
}

}  // namespace platform
