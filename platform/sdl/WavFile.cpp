/*
 * Works out how long a WAV file plays without reading its samples: it walks the chunks and divides
 * the declared size of "data" by the byte rate found in "fmt ", which must come first.
 */
#include "platform/sdl/WavFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

// Built byte by byte, so the host's byte order does not matter: 44 AC 00 00 in hex gives 44100.
std::uint32_t ReadLittle32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// False on a short read, which is also how the chunk loop ends at the end of the file.
bool ReadBytes(std::ifstream& in, unsigned char* into, std::size_t count) {
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

}  // namespace

std::optional<double> WavFile::ReadLengthSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in || !ReadBytes(in, riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::uint32_t bytesPerSecond = 0;
    std::array<unsigned char, 8> header{};
    while (ReadBytes(in, header.data(), header.size())) {
        const std::uint32_t size = ReadLittle32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            // Format tag, channels, sample rate, then the average bytes per second.
            std::array<unsigned char, 12> format{};
            if (size < format.size() || !ReadBytes(in, format.data(), format.size())) {
                return std::nullopt;
            }
            bytesPerSecond = ReadLittle32(format.data() + 8);
            // Twelve bytes are already read, so a 16-byte chunk skips 4 more, and a 17-byte one
            // skips 5 plus a padding byte.
            in.seekg(static_cast<std::streamoff>(size - format.size() + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // Covers both a missing "fmt " and a rate of zero, which would otherwise be the
            // divisor.
            if (bytesPerSecond == 0) {
                return std::nullopt;
            }
            // For example, 176400 bytes at 88200 per second play for 2.0 seconds.
            return static_cast<double>(size) / bytesPerSecond;
        } else {
            // Chunks are padded to an even size.
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace platform
