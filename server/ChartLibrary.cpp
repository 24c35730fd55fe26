#include "server/ChartLibrary.h"

#include <fstream>
#include <iterator>

namespace Server {

ChartLibrary::ChartLibrary(const std::string& file) : mFile(file) {
    std::ifstream in(file, std::ios::binary);
    if (in) {
        mText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

}  // namespace Server
