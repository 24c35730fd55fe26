#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/core/LogSink.h"

namespace platform {

// Captures printed log lines while it lives (printing is switched on for the
// time), so a test can check what the game logged. On destruction the
// standard-error sink and the "off" print switch are restored.
class LogRecorder {
public:
    struct Line {
        Game::LogLevel level;
        std::string text;  // "[Title]\nmessage"
    };

    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<Line>& Lines() const { return mLines; }
    // Whether some line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { mLines.clear(); }

private:
    std::vector<Line> mLines;
};

}  // namespace platform
