#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/core/LogSink.h"
#include "common/core/MyLogger.h"

namespace Game::Testing {

// Captures every printed log line for the life of the fixture and sets the
// print switch as asked; restores the defaults afterwards.
class LogCapture {
public:
    explicit LogCapture(bool print = true) : mPrint(print) {
        LogSink::SetWriter(
            [this](LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
        MyLogger::SetPrintSwitch([this] { return mPrint; });
    }
    ~LogCapture() {
        LogSink::SetWriter({});
        MyLogger::SetPrintSwitch({});
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void SetPrint(bool print) { mPrint = print; }
    bool Contains(const std::string& text) const {
        for (const auto& line : lines) {
            if (line.second.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    bool mPrint;
};

}  // namespace Game::Testing
