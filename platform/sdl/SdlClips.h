#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlMixer.h"

namespace platform {

// Loaded sound clips. With the device open a clip is its sound converted to
// the device's format, and its length follows from that; with the device
// closed a clip has no sound, and its length is read from the file so timing
// stays right.
class SdlClips {
public:
    explicit SdlClips(const SdlAudioDevice& device);

    // An invalid handle (and a log line) when the file is missing or unreadable.
    ClipInfo Load(const std::string& path);
    // The clip's sound; empty for an unknown handle or while the device is closed.
    SdlMixer::Clip Find(ClipHandle handle) const;

private:
    struct Clip {
        std::vector<std::int16_t> samples;  // interleaved stereo; empty while the device is closed
        float lengthSeconds = 0.0f;
    };

    ClipInfo LoadSilent(const std::string& path);

    const SdlAudioDevice& mDevice;
    std::vector<Clip> mClips;  // handle id n is mClips[n - 1]; a clip's samples never move once loaded
    std::unordered_map<std::string, ClipHandle> mByPath;
};

}  // namespace platform
