#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/FileUtil.h"

namespace platform::test {

TempFolder::TempFolder() : mPath(FileUtil::MakeTemporaryFolder("pellmara-platform-test-") + "/") {}

TempFolder::~TempFolder() { FileUtil::RemoveTree(mPath); }

void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

namespace {
void PutBigEndian(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFFu);
    }
}
void PutLittleEndian(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
}
}  // namespace

void WritePngHeader(const std::string& path, int width, int height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    PutBigEndian(bytes, 13);
    bytes += "IHDR";
    PutBigEndian(bytes, static_cast<std::uint32_t>(width));
    PutBigEndian(bytes, static_cast<std::uint32_t>(height));
    WriteFile(path, bytes);
}

void WriteWav(const std::string& path, double seconds) {
    constexpr std::uint32_t RATE = 8000;
    const auto dataSize = static_cast<std::uint32_t>(seconds * RATE) * 2;
    std::string bytes = "RIFF";
    PutLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);         // PCM
    PutLittleEndian(bytes, 1, 2);         // mono
    PutLittleEndian(bytes, RATE, 4);      // sample rate
    PutLittleEndian(bytes, RATE * 2, 4);  // byte rate
    PutLittleEndian(bytes, 2, 2);         // block align
    PutLittleEndian(bytes, 16, 2);        // bits
    bytes += "data";
    PutLittleEndian(bytes, dataSize, 4);
    bytes += std::string(dataSize, '\0');
    WriteFile(path, bytes);
}

void RunStageFrame(Stage& stage, double seconds) {
    stage.BeginFrame(seconds);
    stage.RunFixedSteps();
    stage.RunFrameRoutines();
}

}  // namespace platform::test
