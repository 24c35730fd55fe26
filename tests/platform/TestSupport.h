#pragma once

#include <cstdint>
#include <string>

#include "platform/elements/Stage.h"
#include "tests/support/TestFiles.h"

namespace platform::test {

using TestSupport::TempFolder;

// Writes a file, creating its folders.
void WriteFile(const std::string& path, const std::string& content);
// The first 24 bytes of a PNG (signature and IHDR size): enough for the
// headless driver, which reads only the size.
void WritePngHeader(const std::string& path, int width, int height);

// One frame of a bare stage at `seconds`: fixed steps, then frame routines.
void RunStageFrame(Stage& stage, double seconds);

}  // namespace platform::test
