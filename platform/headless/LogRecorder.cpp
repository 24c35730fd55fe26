/*
 * Collects log lines in memory by installing a writer that captures this object, which is why the
 * destructor must take the writer out again.
 */
#include "platform/headless/LogRecorder.h"

#include <algorithm>

#include "common/core/MyLogger.h"

namespace platform {

LogRecorder::LogRecorder() {
    Game::LogSink::SetWriter([this](Game::LogLevel level, const std::string& text) {
        mLines.push_back({level, text});
    });
    Game::MyLogger::SetPrintSwitch([] { return true; });
}

LogRecorder::~LogRecorder() {
    Game::LogSink::SetWriter({});
    Game::MyLogger::SetPrintSwitch({});
}

bool LogRecorder::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice counts once.
int LogRecorder::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(mLines.begin(), mLines.end(), [fragment](const Line& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace platform
