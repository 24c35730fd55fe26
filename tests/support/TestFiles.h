#pragma once

#include <cstdint>
#include <string>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything
// in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }  // ends in '/'
    std::string File(const std::string& name) const { return mPath + name; }
    std::string operator/(const std::string& name) const { return File(name); }

private:
    std::string mPath;
};

struct WavFormat {
    int sampleRate = 44100;
    int channels = 1;
    int bitsPerSample = 16;
    // An extra chunk of this many bytes before the sound data (0: none).
    int extraChunkBytes = 0;
};
// Writes `seconds` of silence as a RIFF/WAVE file, creating its folders.
bool WriteSilentWav(const std::string& path, double seconds, const WavFormat& format = {});
// Writes `seconds` of a 441 Hz square wave of +-amplitude, mono 16-bit at 44100 Hz.
bool WriteSquareWav(const std::string& path, double seconds, std::int16_t amplitude);

}  // namespace TestSupport
