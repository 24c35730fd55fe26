/*
 * Checks the text, level and suppression of log lines by capturing what reaches the sink. A
 * message passes the print switch, gets a title taken from its writer, and arrives at the writer
 * that LogCapture installed. The capture must therefore be alive before the first logging call;
 * its destructor puts the default writer and switch back for the next test. The last two tests
 * call the formatting helpers directly and need no capture.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/core/MyLogger.h"
#include "tests/common/LogCapture.h"

namespace Game {
namespace {

using Testing::LogCapture;

namespace Table {
// The virtual destructor makes the type polymorphic, so a reference to the base can still reveal
// the derived class at run time.
struct PlayingController {
    virtual ~PlayingController() = default;
};
struct RobotSeatController : PlayingController {};
}  // namespace Table

TEST(MyLogger, LineTitleIsTheWritersSimpleClassNameOrStatic) {
    LogCapture capture;
    Table::PlayingController controller;
    Table::RobotSeatController robot;
    // Static type and dynamic type differ here, which lets the warning below show which of them
    // names the line.
    const Table::PlayingController& robotAsBase = robot;

    MyLogger::Log(nullptr, "x");
    MyLogger::Log(&controller, "dealt");
    MyLogger::LogWarning(&robotAsBase, 42);
    MyLogger::LogError(&controller, true);

    ASSERT_EQ(capture.lines.size(), 4u);
    EXPECT_EQ(capture.lines[0].second, "[Static]\nx");
    EXPECT_EQ(capture.lines[1].second, "[PlayingController]\ndealt");
    // The dynamic type names the line, without its namespace.
    EXPECT_EQ(capture.lines[2].second, "[RobotSeatController]\n42");
    EXPECT_EQ(capture.lines[2].first, LogLevel::Warning);
    EXPECT_EQ(capture.lines[3].second, "[PlayingController]\nTrue");
    EXPECT_EQ(capture.lines[3].first, LogLevel::Error);
}

// A class renamed in the code keeps the title its lines were known by.
TEST(MyLogger, ANamedTitleIsWrittenAsGivenWhateverWritesTheLine) {
    LogCapture capture;
    MyLogger::Log(LogTitle::Named("OldName"), "dealt");
    // An empty name falls back to the same title as a null writer.
    MyLogger::LogWarning(LogTitle::Named(""), "x");

    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0].second, "[OldName]\ndealt");
    EXPECT_EQ(capture.lines[1].second, "[Static]\nx");
}

TEST(MyLogger, PrintsNothingWhileTheSwitchIsOffAndReadsItOnEveryCall) {
    // The capture starts with printing off. Its switch is a callback that reads the current flag,
    // so SetPrint takes effect later without installing anything again.
    LogCapture capture(false);
    bool built = false;
    MyLogger::Log(nullptr, "info");
    MyLogger::LogWarning(nullptr, "warning");
    MyLogger::LogError(nullptr, "error");
    MyLogger::LogException(nullptr, std::runtime_error("boom"));
    // A callable message runs only if the line will be printed, so costly text can be passed this
    // way; its side effects must not be relied on.
    MyLogger::Log(nullptr, [&] {
        built = true;
        return std::string("lazy");
    });
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_FALSE(built) << "a lazy message is not built while nothing is printed";

    capture.SetPrint(true);
    MyLogger::Log(nullptr, "now");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].second, "[Static]\nnow");
}

TEST(MyLogger, AssertionsAreNeverPrinted) {
    LogCapture capture;
    MyLogger::LogAssertion(nullptr, "never");
    MyLogger::LogAssertion(nullptr, "never", 5);
    EXPECT_TRUE(capture.lines.empty());
}

TEST(MyLogger, ExceptionLinesShowTypeAndMessageAndIgnoreTheTitle) {
    LogCapture capture;
    Table::PlayingController controller;
    MyLogger::LogException(&controller, std::invalid_argument("bad card"));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].first, LogLevel::Exception);
    // The type name appears without its std namespace, and the writer's title is left out.
    EXPECT_EQ(capture.lines[0].second, "invalid_argument: bad card");
}

TEST(MyLogger, ContextChangesNothingInTheText) {
    LogCapture capture;
    Table::PlayingController controller;
    // The third argument is the context; the two lines must match exactly.
    MyLogger::Log(&controller, "with context", controller);
    MyLogger::Log(&controller, "with context");
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0].second, capture.lines[1].second);
}

TEST(MyLogger, NeverThrowsEvenWhenTheSinkOrTheMessageDoes) {
    LogCapture capture;
    // Replaces the writer that the capture installed, so the first call fails inside the sink. The
    // second fails earlier, while its text is being built.
    LogSink::SetWriter([](LogLevel, const std::string&) { throw std::runtime_error("sink down"); });
    EXPECT_NO_THROW(MyLogger::Log(nullptr, "x"));
    EXPECT_NO_THROW(MyLogger::Log(nullptr, []() -> std::string { throw std::runtime_error("no text"); }));
}

TEST(MyLoggerExtension, GetLogWithTitle) {
    Table::PlayingController controller;
    EXPECT_EQ(MyLoggerExtension::GetLogWithTitle(nullptr, "m"), "[Static]\nm");
    EXPECT_EQ(MyLoggerExtension::GetLogWithTitle(&controller, ""), "[PlayingController]\n");
}

TEST(ToText, ValuesPrintInTheirDiagnosticForm) {
    // The cast selects the character pointer type; a null pointer gives empty text.
    const std::string absent = ToText(static_cast<const char*>(nullptr));
    EXPECT_EQ(absent, "");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(ToText(7), "7");
    EXPECT_EQ(ToText(-3L), "-3");
    EXPECT_EQ(ToText(2.0), "2");
    // A float prints in its own short form, not with the extra digits it would show once widened
    // to double.
    EXPECT_EQ(ToText(0.1f), "0.1");
    EXPECT_EQ(ToText(1.25), "1.25");
    // One decimal is kept. 1.25 is an exact tie and goes to the even digit, 1.2, while 0.06 rounds
    // up to 0.1.
    EXPECT_EQ(ToText(Vector2{1.25f, -300.0f}), "(1.2, -300.0)");
    EXPECT_EQ(ToText(Vector2{0.06f, 2.0f}), "(0.1, 2.0)");
}

}  // namespace
}  // namespace Game
