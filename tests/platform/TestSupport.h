#pragma once

#include <cstdint>
#include <string>

#include "platform/Stage.h"

namespace platform::test {

// A fresh temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }  // ends in '/'
    std::string operator/(const std::string& name) const { return mPath + name; }

private:
    std::string mPath;
};

// Writes a file, creating its folders.
void WriteFile(const std::string& path, const std::string& content);
// The first 24 bytes of a PNG (signature and IHDR size): enough for the
// headless backend, which reads only the size.
void WritePngHeader(const std::string& path, int width, int height);
// A silent 16-bit mono WAV of `seconds` at 8000 Hz.
void WriteWav(const std::string& path, double seconds);

// One frame of a bare stage at `seconds`: fixed steps, then frame routines.
void RunStageFrame(Stage& stage, double seconds);

}  // namespace platform::test
