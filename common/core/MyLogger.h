#pragma once

#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "common/core/LogSink.h"
#include "common/core/TextForm.h"
#include "common/core/TypeName.h"

namespace Game {

// The title of a log line: the simple class name of the writing object, or
// none for static code ("[Static]"). The name is only spelt out for a line
// that is printed: most lines are not, and a title is made for every one.
class LogTitle {
public:
    // A title written out, for a class whose log lines keep the name they had
    // before the class was renamed: whoever reads the logs keeps finding them.
    static LogTitle Named(const char* name) {
        LogTitle title;
        title.mName = name;
        return title;
    }

    LogTitle() = default;
    LogTitle(std::nullptr_t) {}
    template <class T>
    LogTitle(const T* activity) {
        if (activity) {
            if constexpr (std::is_polymorphic_v<T>) {
                mType = &typeid(*activity);
            } else {
                mType = &typeid(T);
            }
        }
    }

    // Empty for static code.
    std::string Name() const {
        if (mName != nullptr) {
            return mName;
        }
        return mType != nullptr ? SimpleTypeName(*mType) : std::string();
    }

private:
    const std::type_info* mType = nullptr;
    const char* mName = nullptr;
};

class MyLoggerExtension {
public:
    // "[Name]\n" + message, or "[Static]\n" + message without a title.
    static std::string GetLogWithTitle(const LogTitle& activity, const std::string& message);
};

// The logging facade every class writes through. Lines are printed only while
// the print switch is on (the development host); the switch is asked anew on
// every call. A message may be a value or a callable that builds the text, which
// is then only called when the line is printed.
class MyLogger {
public:
    static bool Print();
    // Installs what the switch reads; an empty function means "off".
    static void SetPrintSwitch(std::function<bool()> printSwitch);

    template <class M>
    static void Log(const LogTitle& title, const M& message) noexcept {
        Emit(LogLevel::Info, title, message);
    }
    template <class M>
    static void LogWarning(const LogTitle& title, const M& message) noexcept {
        Emit(LogLevel::Warning, title, message);
    }
    template <class M>
    static void LogError(const LogTitle& title, const M& message) noexcept {
        Emit(LogLevel::Error, title, message);
    }
    // Assertions are never printed.
    template <class M>
    static void LogAssertion(const LogTitle&, const M&) noexcept {}
    // Prints the exception's type and message; the title is not used.
    static void LogException(const LogTitle& title, const std::exception& exception) noexcept;

    // The same operations with a context object, which changes nothing in the text.
    template <class M, class C>
    static void Log(const LogTitle& title, const M& message, const C&) noexcept {
        Log(title, message);
    }
    template <class M, class C>
    static void LogWarning(const LogTitle& title, const M& message, const C&) noexcept {
        LogWarning(title, message);
    }
    template <class M, class C>
    static void LogError(const LogTitle& title, const M& message, const C&) noexcept {
        LogError(title, message);
    }
    template <class M, class C>
    static void LogAssertion(const LogTitle&, const M&, const C&) noexcept {}
    template <class C>
    static void LogException(const LogTitle& title, const std::exception& exception, const C&) noexcept {
        LogException(title, exception);
    }

private:
    template <class M>
    static void Emit(LogLevel level, const LogTitle& title, const M& message) noexcept {
        try {
            if (!Print()) {
                return;
            }
            if constexpr (std::is_invocable_v<const M&>) {
                LogSink::Write(level, MyLoggerExtension::GetLogWithTitle(title, ToText(message())));
            } else {
                LogSink::Write(level, MyLoggerExtension::GetLogWithTitle(title, ToText(message)));
            }
        } catch (...) {
            // Logging never fails its caller.
        }
    }
};

}  // namespace Game
