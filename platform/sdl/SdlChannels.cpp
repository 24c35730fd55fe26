/*
 * Maps channel handles onto voices of the mixer that the audio thread reads, so a method finds its
 * channel first and takes the device lock before it touches the mixer. Set stores settings, and
 * Play hands them to a newly started voice. One-shots run on voices of their own, which the
 * channel remembers so that Stop, the destructor and the overlay limit can reach them.
 */
#include "platform/sdl/SdlChannels.h"

#include <algorithm>

namespace platform {

SdlChannels::SdlChannels(SdlAudioDevice& device, const SdlClips& clips) : mDevice(device), mClips(clips) {}

SdlChannels::~SdlChannels() {
    const SdlAudioDevice::Lock lock(mDevice);
    for (const Channel& channel : mChannels) {
        mDevice.Mixer().Stop(channel.voice);
        for (const SdlMixer::VoiceId oneShot : channel.oneShots) {
            mDevice.Mixer().Stop(oneShot);
        }
    }
}

// Growing the vector may move the channels, so a pointer from Find holds only until the next
// Create. The id is the new count: the first channel gets 1, stored at index 0.
ChannelHandle SdlChannels::Create() {
    mChannels.emplace_back();
    return {static_cast<std::uint32_t>(mChannels.size())};
}

void SdlChannels::Set(ChannelHandle handle, const ChannelSettings& settings) {
    Channel* channel = Find(handle);
    if (!channel) {
        return;
    }
    // Kept even while the device is closed, so a Play after a late opening uses them. A new clip
    // or loop flag waits for the next Play; only volume and pitch reach the running voice.
    channel->settings = settings;
    if (mDevice.IsOpen()) {
        // What plays follows at once, as a mixer channel's volume would.
        const SdlAudioDevice::Lock lock(mDevice);
        mDevice.Mixer().SetVolume(channel->voice, settings.volume);
        mDevice.Mixer().SetPitch(channel->voice, settings.pitch);
    }
}

void SdlChannels::Play(ChannelHandle handle) {
    Channel* channel = Find(handle);
    const SdlMixer::Clip clip = channel ? mClips.Find(channel->settings.clip) : SdlMixer::Clip{};
    // A clip without frames, such as one loaded silently, leaves here before the Stop below, so
    // what the channel already plays goes on.
    if (!channel || !mDevice.IsOpen() || clip.frameCount == 0) {
        return;
    }
    const ChannelSettings& settings = channel->settings;
    const SdlAudioDevice::Lock lock(mDevice);
    mDevice.Mixer().Stop(channel->voice);  // a restart, not a second sound
    channel->voice = mDevice.Mixer().Start(clip, {settings.volume, settings.pitch, settings.loop});
}

void SdlChannels::Stop(ChannelHandle handle) {
    Channel* channel = Find(handle);
    if (!channel || !mDevice.IsOpen()) {
        return;
    }
    const SdlAudioDevice::Lock lock(mDevice);
    mDevice.Mixer().Stop(channel->voice);
    for (const SdlMixer::VoiceId oneShot : channel->oneShots) {
        mDevice.Mixer().Stop(oneShot);
    }
    channel->oneShots.clear();
}

void SdlChannels::PlayOneShot(ChannelHandle handle, ClipHandle clipHandle, float volume) {
    Channel* channel = Find(handle);
    const SdlMixer::Clip clip = mClips.Find(clipHandle);
    if (!channel || !mDevice.IsOpen() || clip.frameCount == 0) {
        return;
    }
    const SdlAudioDevice::Lock lock(mDevice);
    SdlMixer& mixer = mDevice.Mixer();
    // Ended one-shots go first, so that only sounding ones count against the limit. The order
    // stays, which keeps the oldest at the front: with eight sounding, that one is cut and the new
    // one becomes the eighth again.
    std::erase_if(channel->oneShots,
                  [&mixer](SdlMixer::VoiceId oneShot) { return !mixer.IsPlaying(oneShot); });
    if (channel->oneShots.size() >= MAX_OVERLAYS) {
        // All busy: cut the one that began first.
        mixer.Stop(channel->oneShots.front());
        channel->oneShots.erase(channel->oneShots.begin());
    }
    channel->oneShots.push_back(mixer.Start(clip, {volume, channel->settings.pitch, false}));
}

SdlChannels::Sounding SdlChannels::SoundingOf(ChannelHandle handle) const {
    Sounding sounding;
    const Channel* channel = Find(handle);
    if (!channel || !mDevice.IsOpen()) {
        return sounding;
    }
    // One lock for all the reads, so the audio thread cannot mix between them and the answer
    // describes a single moment.
    const SdlAudioDevice::Lock lock(mDevice);
    const SdlMixer& mixer = mDevice.Mixer();
    sounding.clip = mixer.IsPlaying(channel->voice);
    sounding.clipVolume = mixer.VolumeOf(channel->voice);
    for (const SdlMixer::VoiceId oneShot : channel->oneShots) {
        if (mixer.IsPlaying(oneShot)) {
            sounding.oneShotVolumes.push_back(mixer.VolumeOf(oneShot));
        }
    }
    return sounding;
}

SdlChannels::Channel* SdlChannels::Find(ChannelHandle handle) {
    // Valid ids run from 1 up to and including the size: with three channels, id 3 is index 2 and
    // id 4 finds nothing.
    if (!handle.IsValid() || handle.id > mChannels.size()) {
        return nullptr;
    }
    return &mChannels[handle.id - 1];
}

const SdlChannels::Channel* SdlChannels::Find(ChannelHandle handle) const {
    if (!handle.IsValid() || handle.id > mChannels.size()) {
        return nullptr;
    }
    return &mChannels[handle.id - 1];
}

}  // namespace platform
