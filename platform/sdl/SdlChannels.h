#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/BackendTypes.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlClips.h"

namespace platform {

// The contract's playback channels on SDL2_mixer's numbered channels. Each
// channel owns one mixer channel for its clip, where a new Play cuts the old
// sound, plus a pool of mixer channels for one-shots that overlap it and each
// other; the pool grows when all of its channels are busy. SDL2_mixer cannot
// change the pitch: clips play at pitch 1 (logged once).
class SdlChannels {
public:
    static constexpr std::size_t FIRST_OVERLAYS = 2;
    static constexpr std::size_t MAX_OVERLAYS = 8;

    SdlChannels(const SdlAudioDevice& device, const SdlClips& clips);

    ChannelHandle Create();
    void Set(ChannelHandle channel, const ChannelSettings& settings);
    void Play(ChannelHandle channel);
    // Halts the channel's clip and its one-shots.
    void Stop(ChannelHandle channel);
    void PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume);

    // The mixer channels of a channel, its own first; empty while the device is
    // closed. For tests that look at what the mixer plays.
    std::vector<int> MixerChannelsOf(ChannelHandle channel) const;

private:
    struct Overlay {
        int mixerChannel = -1;
        std::uint64_t startedAt = 0;  // play count when its one-shot began
    };
    struct Channel {
        ChannelSettings settings;
        int mixerChannel = -1;
        std::vector<Overlay> overlays;
    };

    Channel* Find(ChannelHandle handle);
    const Channel* Find(ChannelHandle handle) const;
    int AllocateMixerChannel();
    Overlay* FreeOverlay(Channel& channel);
    void WarnOnceAboutPitch(float pitch);

    const SdlAudioDevice& mDevice;
    const SdlClips& mClips;
    std::vector<Channel> mChannels;  // handle id n is mChannels[n - 1]
    int mMixerChannels = 0;
    std::uint64_t mOneShotsStarted = 0;
    bool mPitchWarned = false;
};

}  // namespace platform
