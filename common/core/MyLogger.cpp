/*
 * Decides whether log lines are printed and builds their text, which LogSink then writes.
 */
#include "common/core/MyLogger.h"

namespace Game {

namespace {

std::function<bool()>& PrintSwitch() {
    static std::function<bool()> printSwitch;
    return printSwitch;
}

}  // namespace

std::string MyLoggerExtension::GetLogWithTitle(const LogTitle& activity, const std::string& message) {
    const std::string name = activity.Name();
    return "[" + (name.empty() ? std::string("Static") : name) + "]\n" + message;
}

bool MyLogger::Print() {
    // A switch that throws counts as off, and so does an empty one.
    try {
        const auto& printSwitch = PrintSwitch();
        return printSwitch && printSwitch();
    } catch (...) {
        return false;
    }
}

void MyLogger::SetPrintSwitch(std::function<bool()> printSwitch) {
    PrintSwitch() = std::move(printSwitch);
}

// The title is left out of the line; typeid on the reference names the exception's actual class,
// not std::exception.
void MyLogger::LogException(const LogTitle&, const std::exception& exception) noexcept {
    try {
        if (Print()) {
            LogSink::Write(LogLevel::Exception, SimpleTypeName(typeid(exception)) + ": " + exception.what());
        }
    } catch (...) {
    }
}

}  // namespace Game
