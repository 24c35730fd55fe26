#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlClips.h"
#include "platform/sdl/SdlMixer.h"

namespace platform {

// The contract's playback channels on the mixer's voices. Each channel has one
// voice for its clip, where a new Play cuts the old sound, and up to
// MAX_OVERLAYS one-shots that overlap it and each other; with all of those
// busy, a new one-shot cuts the one that began first.
class SdlChannels {
public:
    static constexpr std::size_t MAX_OVERLAYS = 8;

    SdlChannels(SdlAudioDevice& device, const SdlClips& clips);
    // Silences every voice: the clips they read go next.
    ~SdlChannels();
    SdlChannels(const SdlChannels&) = delete;
    SdlChannels& operator=(const SdlChannels&) = delete;

    ChannelHandle Create();
    void Set(ChannelHandle channel, const ChannelSettings& settings);
    void Play(ChannelHandle channel);
    // Halts the channel's clip and its one-shots.
    void Stop(ChannelHandle channel);
    void PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume);

    // What a channel sounds now, for tests: the volume of its clip (none when
    // it is silent) and of each one-shot still playing, oldest first.
    struct Sounding {
        bool clip = false;
        float clipVolume = 0.0f;
        std::vector<float> oneShotVolumes;
    };
    Sounding SoundingOf(ChannelHandle channel) const;

private:
    struct Channel {
        ChannelSettings settings;
        SdlMixer::VoiceId voice = 0;
        std::vector<SdlMixer::VoiceId> oneShots;  // in the order they began
    };

    Channel* Find(ChannelHandle handle);
    const Channel* Find(ChannelHandle handle) const;

    SdlAudioDevice& mDevice;
    const SdlClips& mClips;
    std::vector<Channel> mChannels;  // handle id n is mChannels[n - 1]
};

}  // namespace platform
