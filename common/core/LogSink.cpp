/*
 * Passes each log line to the one installed writer, or to standard error while there is none, and
 * swallows whatever either throws.
 */
#include "common/core/LogSink.h"

#include <cstdio>

namespace Game {

namespace {

// A local static is made on first use, so logging also works while other files' globals are being
// set up.
LogSink::Writer& CurrentWriter() {
    static LogSink::Writer writer;
    return writer;
}

void WriteToStandardError(LogLevel level, const std::string& text) {
    // The name is a view, so it is printed by its length.
    const auto name = LogSink::LevelName(level);
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), text.c_str());
}

}  // namespace

void LogSink::Write(LogLevel level, const std::string& text) noexcept {
    try {
        if (auto& writer = CurrentWriter()) {
            writer(level, text);
        } else {
            WriteToStandardError(level, text);
        }
    } catch (...) {
        // Logging never fails its caller.
    }
}

void LogSink::SetWriter(Writer writer) {
    CurrentWriter() = std::move(writer);
}

std::string_view LogSink::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "info";
}

}  // namespace Game
