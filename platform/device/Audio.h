#pragma once

#include <map>
#include <string>

#include "platform/DriverTypes.h"

namespace platform {

class Driver;
class Resources;

// Sound playback over the driver: clips by resource name, channels with a
// clip, volume, pitch and looping; Play restarts a channel, PlayOneShot adds an
// overlapping playback on it.
class Audio {
public:
    Audio(Driver& driver, Resources& resources) : mDriver(driver), mResources(resources) {}

    // Loads once; invalid (and logged) when the file is missing or unreadable.
    ClipInfo LoadClip(const std::string& name);
    float ClipLength(ClipHandle clip) const;

    ChannelHandle CreateChannel(const ChannelSettings& settings);
    void Configure(ChannelHandle channel, const ChannelSettings& settings);
    // The channel's settings; defaults for an unknown channel.
    ChannelSettings Settings(ChannelHandle channel) const;

    void Play(ChannelHandle channel);
    void Stop(ChannelHandle channel);
    void PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume);

private:
    Driver& mDriver;
    Resources& mResources;
    std::map<std::uint32_t, ChannelSettings> mChannels;
    std::map<std::uint32_t, float> mLengths;
};

}  // namespace platform
