#pragma once

#include <optional>
#include <string>

namespace platform {

// Reads a RIFF/WAVE file's header, enough to know how long it plays. Used
// when the mixer is closed, so clip lengths stay right without a sound device.
class WavFile {
public:
    // Playing time in seconds; none when the file is missing or not a WAV.
    static std::optional<double> ReadLengthSeconds(const std::string& path);
};

}  // namespace platform
