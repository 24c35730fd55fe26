#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/BackendTypes.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlDeleters.h"

namespace platform {

// Loaded sound clips. With the device open a clip is a Mix_Chunk and its
// length follows from the chunk's size; with the device closed a clip has no
// sound, and its length is read from the file so timing stays right.
class SdlClips {
public:
    explicit SdlClips(const SdlAudioDevice& device);

    // An invalid handle (and a log line) when the file is missing or unreadable.
    ClipInfo Load(const std::string& path);
    // The clip's sound; null for an unknown handle or while the device is closed.
    Mix_Chunk* Find(ClipHandle handle) const;

private:
    struct Clip {
        ChunkPtr chunk;  // null while the device is closed
        float lengthSeconds = 0.0f;
    };

    ClipInfo LoadSilent(const std::string& path);

    const SdlAudioDevice& mDevice;
    std::vector<Clip> mClips;  // handle id n is mClips[n - 1]
    std::unordered_map<std::string, ClipHandle> mByPath;
};

}  // namespace platform
