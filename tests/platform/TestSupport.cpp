/*
 * Writes small test files and steps a bare stage by one frame.
 */
#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace platform::test {

void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

namespace {
void PutBigEndian(std::string& bytes, std::uint32_t value) {
    // Most significant byte first, as PNG requires: 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFFu);
    }
}
}  // namespace

void WritePngHeader(const std::string& path, int width, int height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // The length of IHDR's data, of which only width and height are written.
    PutBigEndian(bytes, 13);
    bytes += "IHDR";
    PutBigEndian(bytes, static_cast<std::uint32_t>(width));
    PutBigEndian(bytes, static_cast<std::uint32_t>(height));
    WriteFile(path, bytes);
}

void RunStageFrame(Stage& stage, double seconds) {
    // Sets the frame's time first, since the steps and routines below depend on it.
    stage.BeginFrame(seconds);
    stage.RunFixedSteps();
    stage.RunFrameRoutines();
}

}  // namespace platform::test
