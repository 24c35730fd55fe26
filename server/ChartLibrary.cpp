/*
 * Reads the whole script into memory once, in binary chunks; a file that cannot be opened leaves
 * the text empty, so Available() is false.
 */
#include "server/ChartLibrary.h"

#include <cstdio>
#include <memory>

namespace Server {

ChartLibrary::ChartLibrary(const std::string& file) : mFile(file) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) {
        return;
    }
    char buffer[65536];
    for (std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get()); got > 0;
         got = std::fread(buffer, 1, sizeof buffer, in.get())) {
        mText.append(buffer, got);
    }
}

}  // namespace Server
