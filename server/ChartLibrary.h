#pragma once

#include <string>

namespace Server {

// The chart library the dashboard draws with, served by the backend itself at
// PATH: Debian's libjs-chart.js (Chart.js 3), read once from where the package
// installs it. Without it the dashboard still shows every figure in its tables.
class ChartLibrary {
public:
    explicit ChartLibrary(const std::string& file = DEBIAN_FILE);

    bool Available() const { return !mText.empty(); }
    const std::string& Text() const { return mText; }
    const std::string& File() const { return mFile; }

    static constexpr const char* DEBIAN_FILE = "/usr/share/javascript/chart.js/chart.min.js";
    static constexpr const char* PATH = "/assets/chart.min.js";

private:
    std::string mFile;
    std::string mText;
};

}  // namespace Server
