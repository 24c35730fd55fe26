/*
 * Loads each WAV path once and answers with a handle and a length, while Find later lends out the
 * samples for mixing. Load decodes the sound if the device is open or still to be opened;
 * otherwise it only measures the file and stores a clip without samples. Clips are never removed,
 * so a handle stays good as long as this object lives.
 */
#include "platform/sdl/SdlClips.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

#include "common/core/LogSink.h"
#include "platform/sdl/WavFile.h"

namespace platform {

namespace {

// The WAV file's sound as interleaved 16-bit stereo at the device's rate; none
// (and SDL's reason in `error`) when it cannot be read or converted.
std::optional<std::vector<std::int16_t>> ReadConverted(const std::string& path, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &data, &length) == nullptr) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SDL_AudioCVT conversion{};
    if (SDL_BuildAudioCVT(&conversion, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          SdlAudioDevice::CHANNELS, SdlAudioDevice::FREQUENCY) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    // The conversion works in place and may need more room than its input: 1000 bytes of 16-bit
    // mono at the right rate become 2000 in stereo, so len_mult is 2. The copy also lets SDL's own
    // buffer be freed here, before the later returns.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                              static_cast<std::size_t>(std::max(1, conversion.len_mult)));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    // Stands when the file already has the device's format and no conversion runs.
    std::size_t converted = length;
    if (conversion.needed != 0) {
        conversion.buf = buffer.data();
        conversion.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&conversion) != 0) {
            error = SDL_GetError();
            return std::nullopt;
        }
        converted = static_cast<std::size_t>(conversion.len_cvt);
    }
    // A frame is 4 bytes, and an incomplete one at the end is dropped: 1003 bytes give 250 frames,
    // or 500 samples.
    const std::size_t frames = converted / SdlAudioDevice::BYTES_PER_FRAME;
    std::vector<std::int16_t> samples(frames * SdlAudioDevice::CHANNELS);
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace

SdlClips::SdlClips(const SdlAudioDevice& device) : mDevice(device) {}

ClipInfo SdlClips::Load(const std::string& path) {
    // Paths are compared as plain text, so two spellings of one file make two clips. A failed load
    // is not remembered, and the next call tries the file again.
    if (const auto known = mByPath.find(path); known != mByPath.end()) {
        return {known->second, mClips[known->second.id - 1].lengthSeconds};
    }
    if (!mDevice.MayOpen()) {
        return LoadSilent(path);
    }
    std::string error;
    std::optional<std::vector<std::int16_t>> samples = ReadConverted(path, error);
    if (!samples) {
        Game::LogSink::Write(Game::LogLevel::Error, "SdlClips: cannot load clip " + path + ": " + error);
        return {};
    }
    // Taken before the samples are moved away below. Both sides are counted in the size: 88200
    // samples are 44100 frames, or one second.
    const auto length = static_cast<float>(static_cast<double>(samples->size() / SdlAudioDevice::CHANNELS) /
                                           SdlAudioDevice::FREQUENCY);
    mClips.push_back({std::move(*samples), length});
    const ClipHandle handle{static_cast<std::uint32_t>(mClips.size())};
    mByPath.emplace(path, handle);
    return {handle, length};
}

ClipInfo SdlClips::LoadSilent(const std::string& path) {
    // Opened only to tell a missing file, which gets no handle, from one whose length cannot be
    // read, which still gets a valid handle with length 0.
    if (!std::ifstream(path, std::ios::binary)) {
        Game::LogSink::Write(Game::LogLevel::Error, "SdlClips: cannot open clip " + path);
        return {};
    }
    const auto length = WavFile::ReadLengthSeconds(path);
    if (!length) {
        Game::LogSink::Write(Game::LogLevel::Warning,
                             "SdlClips: without a sound device the length of " + path + " is unknown");
    }
    mClips.push_back({{}, static_cast<float>(length.value_or(0.0))});
    const ClipHandle handle{static_cast<std::uint32_t>(mClips.size())};
    mByPath.emplace(path, handle);
    return {handle, mClips.back().lengthSeconds};
}

SdlMixer::Clip SdlClips::Find(ClipHandle handle) const {
    if (!handle.IsValid() || handle.id > mClips.size()) {
        return {};
    }
    const std::vector<std::int16_t>& samples = mClips[handle.id - 1].samples;
    // The pointer is lent, not copied, and the count is in frames. A silent clip gives 0 frames,
    // which the channels take as nothing to play.
    return {samples.data(), samples.size() / SdlAudioDevice::CHANNELS};
}

}  // namespace platform
