/*
 * Checks a scheduler that keeps notification channels and reminders in reminders.json and, when it
 * is given a command queue, also starts a systemd timer for a reminder. With nullptr in place of
 * that queue it works on the file alone, which most of the file tests use. A channel has to be
 * registered before a reminder for it is accepted. In the session test a recording runner takes
 * the commands, and their results come back through a MainThreadQueue that the test has to drain.
 * The last tests cover how a session bus is detected and how the real runner starts programs.
 */
#include "platform/standins/ReminderScheduler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/files/FileUtil.h"
#include "platform/headless/LogRecorder.h"
#include "tests/support/LocalServer.h"
#include "tests/support/RecordingCommandRunner.h"
#include "tests/support/TestFiles.h"

namespace {

using platform::NotificationChannel;
using platform::Reminder;
using platform::ReminderScheduler;
using std::chrono::hours;

// A fixed time zone for the test's life (POSIX form, no zone files needed).
class TimeZone {
public:
    // TZ belongs to the whole process. The old value is copied before setenv, which may invalidate
    // the pointer getenv returned, and tzset makes the C library take up the change.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            mOld = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        // mOld is empty when TZ was not set at all. It then has to be removed again, because an
        // empty TZ does not mean the same as none.
        if (mOld) {
            setenv("TZ", mOld->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> mOld;
};

const auto NOON_UTC = std::chrono::system_clock::from_time_t(1798113600);  // 2026-12-24 12:00:00 UTC

NotificationChannel Channel() {
    return {"notification_simple", "Default Channel", "Simple Schedule notifications"};
}

// Uses the id that Channel() returns, so Schedule accepts it once that channel is registered. The
// last field, the unit, is left for the scheduler to fill.
Reminder At(std::chrono::system_clock::time_point time, std::string text) {
    return {"notification_simple", "Pellmara", std::move(text), "smaller", "larger", time, ""};
}

TEST(ReminderSchedulerTest, FireTimesAreLocalTimesWithTheirOffset) {
    // POSIX zones count hours west of Greenwich, so the sign is the reverse of the usual offset:
    // XYZ-1 is +01:00 and ABC+3:30 is -03:30.
    const TimeZone plusOne("XYZ-1");
    EXPECT_EQ(ReminderScheduler::LocalTimeText(NOON_UTC), "2026-12-24T13:00:00+01:00");
    const TimeZone minus("ABC+3:30");
    // Noon plus 18 hours is 06:00 UTC on the 25th, and 3:30 less gives 02:30. The two zones are
    // undone in reverse order, so the original one is back at the end.
    EXPECT_EQ(ReminderScheduler::LocalTimeText(NOON_UTC + hours(18)), "2026-12-25T02:30:00-03:30");
}

TEST(ReminderSchedulerTest, WithoutASessionTheRemindersAreKeptInTheFileAlone) {
    const TimeZone zone("XYZ-1");
    TestSupport::TempFolder folder;
    {
        ReminderScheduler scheduler(folder.Path(), nullptr);
        // Refused for want of a channel, and it must leave no trace: the file is later found to
        // hold two reminders, not three.
        EXPECT_FALSE(scheduler.Schedule(At(NOON_UTC, "no channel yet")));
        ASSERT_TRUE(scheduler.RegisterChannel(Channel()));
        ASSERT_TRUE(scheduler.Schedule(At(NOON_UTC + hours(24), "Are you bored! Play Pellmara now.")));
        // Fires before the one above but is stored after it. Reminders keep the order in which
        // they were scheduled, and the indexes below rely on that.
        ASSERT_TRUE(scheduler.Schedule(At(NOON_UTC + hours(18), "second")));
    }
    const auto file =
        nlohmann::json::parse(platform::FileUtil::Read(folder / "reminders.json").value_or("{}"));
    EXPECT_EQ(file["channels"][0],
              nlohmann::json::parse(R"({"id":"notification_simple","name":"Default Channel",
                  "description":"Simple Schedule notifications","importance":"High","can_bypass_dnd":false,
                  "can_show_badge":true,"enable_lights":true,"enable_vibration":false,
                  "lock_screen_visibility":"Private"})"));
    EXPECT_EQ(file["reminders"][0],
              nlohmann::json::parse(R"({"channel":"notification_simple","title":"Pellmara",
                  "text":"Are you bored! Play Pellmara now.","small_icon":"smaller","large_icon":"larger",
                  "fire_time":"2026-12-25T13:00:00+01:00","unit":""})"));
    // Noon UTC plus 18 hours is 06:00 UTC, written as 07:00 in the zone one hour ahead.
    EXPECT_EQ(file["reminders"][1]["fire_time"], "2026-12-25T07:00:00+01:00");

    // A later run knows them, and cancelling leaves none.
    ReminderScheduler later(folder.Path(), nullptr);
    ASSERT_EQ(later.Scheduled().size(), 2u);
    // The text with its offset has to be read back as the same instant, not as 07:00 UTC.
    EXPECT_EQ(later.Scheduled()[1].fireTime, NOON_UTC + hours(18));
    EXPECT_EQ(later.Channels().size(), 1u);
    ASSERT_TRUE(later.CancelAll());
    // A third scheduler reads the file again, which shows that the cancelling was saved and did
    // not just empty the list in memory.
    EXPECT_TRUE(ReminderScheduler(folder.Path(), nullptr).Scheduled().empty());
}

TEST(ReminderSchedulerTest, InASessionEachReminderIsATimerAndCancellingStopsAllOfThem) {
    TestSupport::TempFolder folder;
    platform::MainThreadQueue queue;
    auto owned = std::make_unique<TestSupport::RecordingCommandRunner>();
    // Taken before the runner is moved into `timers`, which owns it from then on. The reference
    // stays good as long as `timers` lives.
    TestSupport::RecordingCommandRunner& runner = *owned;
    platform::BackgroundCommands timers(std::move(owned), queue);
    {
        ReminderScheduler scheduler(folder.Path(), &timers);
        scheduler.RegisterChannel(Channel());
        ASSERT_TRUE(
            scheduler.Schedule(At(NOON_UTC, "Forgot something! $(rm -rf ~); echo `id` & \"quoted\"")));
        ASSERT_TRUE(runner.WaitFor(1));
        const std::string unit = scheduler.Scheduled()[0].unit;
        EXPECT_TRUE(unit.starts_with("pellmara-reminder-")) << unit;
        // The command is a list of arguments and not a line for a shell, so the $(...), backquotes
        // and quotes of the text arrive as plain characters. The time is given in UTC by name,
        // which keeps it independent of the local zone, and -- ends systemd-run's own options.
        EXPECT_EQ(runner.Commands()[0],
                  (std::vector<std::string>{"systemd-run", "--user", "--unit=" + unit,
                                            "--on-calendar=2026-12-24 12:00:00 UTC",
                                            "--timer-property=AccuracySec=1s", "--collect", "--quiet", "--",
                                            "notify-send", "--app-name=Pellmara", "--icon=larger", "Pellmara",
                                            "Forgot something! $(rm -rf ~); echo `id` & \"quoted\""}));
        runner.SetStatus(1);  // systemd refuses: the reminder is still kept, without its timer
        ASSERT_TRUE(scheduler.Schedule(At(NOON_UTC + hours(1), "kept")));
        // Schedule has already returned true by now. The refusal arrives through the queue, so the
        // unit name is cleared only once that has been drained.
        ASSERT_TRUE(TestSupport::DrainUntil(queue, [&] { return scheduler.Scheduled()[1].unit.empty(); }));
        EXPECT_EQ(scheduler.Scheduled()[0].unit, unit);
        // The cleared unit must be in the file too, or a later run would believe that a timer
        // exists.
        EXPECT_EQ(ReminderScheduler(folder.Path(), nullptr).Scheduled()[1].unit, "");
    }
    // Cancelling stops every timer of ours, also those a later run's file
    // does not know (it was damaged, lost, or rewritten by a run without a session).
    runner.SetStatus(0);
    for (const bool fileKnowsThem : {true, false}) {
        SCOPED_TRACE(fileKnowsThem ? "the file knows them" : "a fresh file");
        TestSupport::TempFolder fresh;
        // The runner keeps the commands of earlier rounds, so the wait has to be for one more than
        // are there already.
        const std::size_t before = runner.Commands().size();
        ReminderScheduler later(fileKnowsThem ? folder.Path() : fresh.Path(), &timers);
        EXPECT_TRUE(later.CancelAll());
        EXPECT_TRUE(later.Scheduled().empty());
        ASSERT_TRUE(runner.WaitFor(before + 1));
        // The pattern reaches systemctl unexpanded, which matches it against the loaded units
        // itself. That is how timers are stopped whose names this scheduler has never seen.
        EXPECT_EQ(runner.Commands().back(),
                  (std::vector<std::string>{"systemctl", "--user", "stop", "pellmara-reminder-*.timer"}));
    }
}

// A file that cannot be read is said once and never replaced: a damaged one
// is kept beside and a new one begun.
TEST(ReminderSchedulerTest, ADamagedFileIsSaidOnceAndKeptAsideAndANewOneBegun) {
    // Three of these are valid JSON of the wrong shape, so parsing alone is not enough to accept a
    // file. The blanks would not parse either, but they are set aside as oversized and not as
    // damaged, so the size is what decides there.
    const struct {
        const char* name;
        std::string content;
        const char* aside;
    } cases[] = {
        {"cut short", R"({"channels": [], "reminders": [)", "reminders.json.damaged-1"},
        {"not an object", "[]", "reminders.json.damaged-1"},
        {"a reminder of the wrong shape", R"({"reminders": [{"fire_time": 5}]})", "reminders.json.damaged-1"},
        {"a fire time that is not a time", R"({"reminders": [{"fire_time": "soon"}]})",
         "reminders.json.damaged-1"},
        {"larger than a reminders file can be", std::string(2 * 1024 * 1024, ' '),
         "reminders.json.oversized-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder folder;
        ASSERT_TRUE(platform::FileUtil::WriteAtomically(folder / "reminders.json", c.content));
        platform::LogRecorder log;
        ReminderScheduler scheduler(folder.Path(), nullptr);
        EXPECT_EQ(log.Count("reminders.json"), 1);
        EXPECT_TRUE(scheduler.Scheduled().empty());
        // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of up to 2 MiB.
        EXPECT_TRUE(platform::FileUtil::Read(folder / c.aside) == c.content) << "kept aside as " << c.aside;
        ASSERT_TRUE(scheduler.RegisterChannel(Channel()));
        ASSERT_TRUE(scheduler.Schedule(At(NOON_UTC, "kept")));
        EXPECT_EQ(ReminderScheduler(folder.Path(), nullptr).Scheduled().size(), 1u);
        // Still one message, after two saves and a second scheduler reading the new file.
        EXPECT_EQ(log.Count("reminders.json"), 1);
    }
}

// Runs `check` in a child process without root's power to read any file;
// true when the child's check held.
bool HoldsWhenUnprivileged(const std::function<bool()>& check) {
    // A fork that fails counts like a check that failed. The child passes its answer on as an exit
    // status, since its memory is no longer shared with the parent.
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // The group goes first, as setgid needs the root rights that setuid gives up.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be opened may be good for someone else, or later: it is
// said once and left as it is, and the reminders are not kept.
TEST(ReminderSchedulerTest, AFileThatCannotBeOpenedIsSaidOnceAndLeftAsItIs) {
    TestSupport::TempFolder folder;
    const std::string file = folder / "reminders.json";
    const std::string good = R"({"channels": [], "reminders": []})";
    ASSERT_TRUE(platform::FileUtil::WriteAtomically(file, good));
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);  // the unprivileged child could replace it
    // An ordinary user's child remains the owner of the file, so the mode has to take the reading
    // right from the owner as well.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
    }
    EXPECT_TRUE(HoldsWhenUnprivileged([&] {
        // Created inside the child, because messages logged there would not show up in a recorder
        // of the parent. Both calls return false as neither can save, yet the file is mentioned
        // once.
        platform::LogRecorder log;
        ReminderScheduler scheduler(folder.Path(), nullptr);
        const bool notKept = !scheduler.RegisterChannel(Channel()) && !scheduler.CancelAll();
        return notKept && log.Count("reminders.json") == 1;
    }));
    chmod(file.c_str(), 0600);
    EXPECT_EQ(platform::FileUtil::Read(file), std::optional<std::string>(good));

    // A folder where the file should be.
    TestSupport::TempFolder other;
    ASSERT_TRUE(platform::FileUtil::EnsureFolder(other / "reminders.json"));
    // The file inside would reveal a folder that had been moved or replaced.
    ASSERT_TRUE(platform::FileUtil::WriteAtomically(other / "reminders.json/keep", "x"));
    platform::LogRecorder log;
    ReminderScheduler scheduler(other.Path(), nullptr);
    EXPECT_FALSE(scheduler.RegisterChannel(Channel()));
    EXPECT_FALSE(scheduler.CancelAll());
    EXPECT_EQ(log.Count("reminders.json"), 1);
    EXPECT_EQ(platform::FileUtil::Read(other / "reminders.json/keep"), std::optional<std::string>("x"));
}

TEST(ReminderSchedulerTest, ASessionBusIsFoundFromTheEnvironment) {
    TestSupport::TempFolder runtime;
    std::map<std::string, std::string> environment;
    // Stands in for the real getenv and returns nullptr for a missing name just as that does. The
    // pointer leads into the map's own string, so it holds until that entry changes.
    const auto getenv = [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_FALSE(ReminderScheduler::HasUserSessionBus(getenv));
    environment["XDG_RUNTIME_DIR"] = runtime.Path();
    // The runtime folder alone is not enough; an entry named "bus" has to exist in it.
    EXPECT_FALSE(ReminderScheduler::HasUserSessionBus(getenv));
    ASSERT_TRUE(platform::FileUtil::WriteAtomically(runtime / "bus", ""));
    EXPECT_TRUE(ReminderScheduler::HasUserSessionBus(getenv));
    // Replaces the whole map, so XDG_RUNTIME_DIR is gone and the address alone decides.
    environment = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"}};
    EXPECT_TRUE(ReminderScheduler::HasUserSessionBus(getenv));
}

TEST(SpawnCommandRunnerTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    TestSupport::TempFolder folder;
    platform::SpawnCommandRunner runner;
    // A shell would split this at the space and run what follows the semicolon. Passed on as one
    // argument, it becomes the name of a single file.
    const std::string name = folder / "a b; touch pwned $(echo x)";
    EXPECT_EQ(runner.Run({"touch", name}), 0);
    EXPECT_TRUE(platform::FileUtil::Exists(name));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(runner.Run({"false"}), 1);
    // A program that ran gives its own exit status, which is not negative, so -1 is free to mean
    // that none could be started. An empty command gives the same.
    EXPECT_EQ(runner.Run({"pellmara-no-such-program"}), -1);
    EXPECT_EQ(runner.Run({}), -1);
}

}  // namespace
