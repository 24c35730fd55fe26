#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Game {

enum class LogLevel { Info, Warning, Error, Exception };

// Where printed log lines go. The default writes to standard error with the
// level as a prefix; tests and the platform may install their own.
class LogSink {
public:
    using Writer = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& text) noexcept;
    // An empty writer restores the standard-error default.
    static void SetWriter(Writer writer);

    static std::string_view LevelName(LogLevel level);
};

}  // namespace Game
