/*
 * Plays sound through driver handles and remembers what was set up. LoadClip notes the length of a
 * valid clip and Configure the settings of a channel, both keyed by handle id, so ClipLength and
 * Settings answer without asking the driver. Play, Stop and PlayOneShot go straight to the driver.
 */
#include "platform/device/Audio.h"

#include "common/core/MyLogger.h"
#include "platform/Driver.h"
#include "platform/files/Resources.h"

namespace platform {

ClipInfo Audio::LoadClip(const std::string& name) {
    const ClipInfo clip = mResources.LoadClip(name);
    if (clip.handle.IsValid()) {
        mLengths[clip.handle.id] = clip.lengthSeconds;
    }
    return clip;
}

float Audio::ClipLength(ClipHandle clip) const {
    const auto it = mLengths.find(clip.id);
    return it == mLengths.end() ? 0.0f : it->second;
}

ChannelHandle Audio::CreateChannel(const ChannelSettings& settings) {
    const ChannelHandle channel = mDriver.CreateChannel();
    if (!channel.IsValid()) {
        Game::MyLogger::LogError(this, "No audio channel available");
        return channel;
    }
    Configure(channel, settings);
    return channel;
}

// Replaces the whole record, so a caller changing one field should start from Settings(). An
// invalid handle is ignored, which keeps its id out of mChannels.
void Audio::Configure(ChannelHandle channel, const ChannelSettings& settings) {
    if (!channel.IsValid()) {
        return;
    }
    mChannels[channel.id] = settings;
    mDriver.SetChannel(channel, settings);
}

ChannelSettings Audio::Settings(ChannelHandle channel) const {
    const auto it = mChannels.find(channel.id);
    return it == mChannels.end() ? ChannelSettings{} : it->second;
}

void Audio::Play(ChannelHandle channel) {
    mDriver.Play(channel);
}

void Audio::Stop(ChannelHandle channel) {
    mDriver.Stop(channel);
}

void Audio::PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume) {
    mDriver.PlayOneShot(channel, clip, volume);
}

}  // namespace platform
