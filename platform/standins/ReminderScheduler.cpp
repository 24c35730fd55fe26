/*
 * Keeps notification channels and reminders in a JSON file and, when it is given a command runner,
 * also sets a systemd user timer for each new reminder that calls notify-send. The constructor
 * loads the file, and each change to the lists writes both of them out again through Save. A
 * channel must be registered before a reminder can name it. A reminder's `unit` links it to its
 * timer and is empty when it has none. Once mKept is false the lists live in memory only, and the
 * file on disk is left alone.
 */
#include "platform/standins/ReminderScheduler.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "common/core/MyLogger.h"
#include "platform/device/UserNotice.h"
#include "platform/files/FileUtil.h"

namespace platform {

namespace {

// A larger file is not parsed: Load moves it aside as oversized.
constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

using TimePoint = std::chrono::system_clock::time_point;

// Written in UTC and marked so, because systemd would read a time without a zone as local time.
// Fractions of a second are dropped.
std::string UtcCalendarText(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// Reads what LocalTimeText writes; false for anything else.
bool ParseTimeText(const std::string& text, TimePoint& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, offsetHours = 0, offsetMinutes = 0;
    char sign = '+';
    // All nine fields must be read, the sign among them, so a time without an offset is refused
    // rather than taken as local or UTC.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &year, &month, &day, &hour, &minute,
                    &second, &sign, &offsetHours, &offsetMinutes) != 9 ||
        (sign != '+' && sign != '-')) {
        return false;
    }
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // The fields are first read as if they were UTC, then the offset is taken off. For
    // 09:00:00+02:00 the offset is 7200 seconds, which gives 07:00 UTC; for -05:30 it is -19800,
    // so the time moves later.
    const long offset = (sign == '-' ? -1 : 1) * (offsetHours * 3600L + offsetMinutes * 60L);
    time = std::chrono::system_clock::from_time_t(timegm(&fields) - offset);
    return true;
}

// The keys here and in the reminder form below must match those Parse reads: a key it does not
// find takes its default without any error, except the fire time.
nlohmann::json ToJson(const NotificationChannel& channel) {
    return {{"id", channel.id},
            {"name", channel.name},
            {"description", channel.description},
            {"importance", channel.importance},
            {"can_bypass_dnd", channel.canBypassDnd},
            {"can_show_badge", channel.canShowBadge},
            {"enable_lights", channel.enableLights},
            {"enable_vibration", channel.enableVibration},
            {"lock_screen_visibility", channel.lockScreenVisibility}};
}

nlohmann::json ToJson(const Reminder& reminder) {
    return {{"channel", reminder.channel},
            {"title", reminder.title},
            {"text", reminder.text},
            {"small_icon", reminder.smallIcon},
            {"large_icon", reminder.largeIcon},
            {"fire_time", ReminderScheduler::LocalTimeText(reminder.fireTime)},
            {"unit", reminder.unit}};
}

}  // namespace

// An empty data folder gives an empty path, with which Load does nothing and Save returns false.
// `timers` may be null: reminders are then kept without timers.
ReminderScheduler::ReminderScheduler(std::string dataFolder, BackgroundCommands* timers)
    : mPath(dataFolder.empty() ? std::string() : dataFolder + FILE_NAME), mTimers(timers) {
    Load();
}

// An explicit bus address is enough; otherwise the usual socket is looked for, such as
// /run/user/1000/bus when XDG_RUNTIME_DIR is /run/user/1000. A variable that is set but empty
// counts as not set. The lookup is passed in, so the answer need not depend on the real
// environment.
bool ReminderScheduler::HasUserSessionBus(const std::function<const char*(const char*)>& getenv) {
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' && FileUtil::Exists(std::string(runtime) + "/bus");
}

std::string ReminderScheduler::LocalTimeText(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // tm_gmtoff is in seconds east of UTC. The sign is split off first, since dividing a negative
    // number would put a minus into both hours and minutes: -12600 gives 12600, then 3 hours and
    // 30 minutes, written -03:30.
    const long offset = local.tm_gmtoff;
    const long magnitude = offset < 0 ? -offset : offset;
    return fmt::format("{0}{1}{2:02}:{3:02}", text, offset < 0 ? '-' : '+', magnitude / 3600,
                       (magnitude % 3600) / 60);
}

// The list holds one argument per entry, so titles and texts with spaces stay whole. The options
// before the bare -- belong to systemd-run, those after it to the notify-send command it will
// start. AccuracySec narrows the timer's default window of a minute, and --collect lets systemd
// unload the unit even if it failed.
std::vector<std::string> ReminderScheduler::TimerArguments(const Reminder& reminder) {
    return {"systemd-run",
            "--user",
            "--unit=" + reminder.unit,
            "--on-calendar=" + UtcCalendarText(reminder.fireTime),
            "--timer-property=AccuracySec=1s",
            "--collect",
            "--quiet",
            "--",
            "notify-send",
            "--app-name=" + reminder.title,
            "--icon=" + reminder.largeIcon,
            reminder.title,
            reminder.text};
}

// Relies on Schedule starting each unit name with UNIT_PREFIX; a change to the naming there must
// keep that.
std::vector<std::string> ReminderScheduler::StopArguments() {
    // A pattern: the timers of a run whose file was lost or damaged, or
    // forgotten by a run without a session, are stopped too.
    return {"systemctl", "--user", "stop", std::string(UNIT_PREFIX) + "*.timer"};
}

// Channels stay registered. The result tells only whether the emptied list was saved, not whether
// the timers were stopped.
bool ReminderScheduler::CancelAll() {
    if (mTimers != nullptr) {
        // Timers that have fired are gone already; finding none is no failure.
        mTimers->Run(StopArguments());
    }
    mReminders.clear();
    return Save();
}

bool ReminderScheduler::RegisterChannel(const NotificationChannel& channel) {
    // Registering an id again replaces the earlier channel, so there is one entry per id and the
    // latest settings win. The change holds in memory even when Save returns false.
    std::erase_if(mChannels, [&](const NotificationChannel& known) { return known.id == channel.id; });
    mChannels.push_back(channel);
    return Save();
}

// A false result has two meanings: the channel is unknown and nothing was done, or the reminder
// was taken, perhaps with a timer, but could not be saved.
bool ReminderScheduler::Schedule(Reminder reminder) {
    if (std::none_of(mChannels.begin(), mChannels.end(),
                     [&](const NotificationChannel& channel) { return channel.id == reminder.channel; })) {
        Game::MyLogger::LogWarning(this, "no channel " + reminder.channel + " is registered");
        return false;
    }
    // A unit set by the caller is dropped, so a name is present only if a timer was asked for
    // here.
    reminder.unit.clear();
    if (mTimers != nullptr) {
        // The fire time in milliseconds, then the number of reminders already held. Two reminders
        // for the same moment get the endings -0 and -1, so their units do not clash; the list
        // only grows until CancelAll empties it.
        reminder.unit = UNIT_PREFIX +
                        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           reminder.fireTime.time_since_epoch())
                                           .count()) +
                        "-" + std::to_string(mReminders.size());
        // The status may arrive after this call has returned, so the callback takes its own copy
        // of the unit name and checks the weak pointer before it touches the scheduler.
        mTimers->Run(TimerArguments(reminder),
                     [this, life = std::weak_ptr<int>(mLife), unit = reminder.unit](int status) {
                         if (status != 0 && !life.expired()) {
                             ForgetTimer(unit);
                         }
                     });
    }
    mReminders.push_back(std::move(reminder));
    return Save();
}

// Looks the reminder up by unit, as the list may have changed since the command was started. After
// a CancelAll nothing matches and nothing is saved. The reminder itself stays, without a timer.
void ReminderScheduler::ForgetTimer(const std::string& unit) {
    Game::MyLogger::LogWarning(this, "cannot make a session timer for a reminder; it is only kept");
    for (Reminder& reminder : mReminders) {
        if (reminder.unit == unit) {
            reminder.unit.clear();
            Save();
        }
    }
}

// Each outcome leaves a usable object: a missing file means empty lists, an unreadable one
// switches saving off, and an oversized or damaged one is moved aside.
void ReminderScheduler::Load() {
    if (mPath.empty()) {
        return;
    }
    const FileUtil::ReadOutcome read = FileUtil::ReadBounded(mPath, MAX_FILE_BYTES);
    switch (read.status) {
        case FileUtil::ReadStatus::Missing:
            return;
        case FileUtil::ReadStatus::Unreadable:
            // It may be fine for someone else, or later: never replace it.
            mKept = false;
            UserNotice::Warn(this, "Cannot read the reminders " + mPath + " (" + read.reason +
                                       "): it is left as it is, and reminders will not be kept");
            return;
        case FileUtil::ReadStatus::TooLarge:
            SetAside("oversized", read.reason);
            return;
        case FileUtil::ReadStatus::Ok:
            break;
    }
    std::string reason;
    if (!Parse(read.content, reason)) {
        SetAside("damaged", reason);
    }
}

bool ReminderScheduler::Parse(const std::string& content, std::string& reason) {
    // With exceptions switched off, broken text gives a discarded value, which is not an object
    // either; the next check catches both cases and names the right one.
    const nlohmann::json file = nlohmann::json::parse(content, nullptr, false);
    if (!file.is_object()) {
        reason = file.is_discarded() ? "not JSON" : "not a JSON object";
        return false;
    }
    // Filled apart from the members and moved in at the end, so a bad entry halfway through leaves
    // the scheduler's lists untouched.
    std::vector<NotificationChannel> channels;
    std::vector<Reminder> reminders;
    try {
        // A missing key gives the default, but a value of the wrong type makes value() throw, and
        // the catch below then rejects the whole file.
        for (const auto& item : file.value("channels", nlohmann::json::array())) {
            NotificationChannel channel;
            channel.id = item.value("id", "");
            channel.name = item.value("name", "");
            channel.description = item.value("description", "");
            channel.importance = item.value("importance", "High");
            channel.canBypassDnd = item.value("can_bypass_dnd", false);
            channel.canShowBadge = item.value("can_show_badge", true);
            channel.enableLights = item.value("enable_lights", true);
            channel.enableVibration = item.value("enable_vibration", false);
            channel.lockScreenVisibility = item.value("lock_screen_visibility", "Private");
            channels.push_back(channel);
        }
        for (const auto& item : file.value("reminders", nlohmann::json::array())) {
            Reminder reminder;
            reminder.channel = item.value("channel", "");
            reminder.title = item.value("title", "");
            reminder.text = item.value("text", "");
            reminder.smallIcon = item.value("small_icon", "");
            reminder.largeIcon = item.value("large_icon", "");
            reminder.unit = item.value("unit", "");
            const std::string fireTime = item.value("fire_time", "");
            // The fire time has no usable default: a missing one reads as empty text, fails here,
            // and the file counts as damaged.
            if (!ParseTimeText(fireTime, reminder.fireTime)) {
                reason = "a reminder's fire time [" + fireTime + "] is not a time";
                return false;
            }
            reminders.push_back(reminder);
        }
    } catch (const nlohmann::json::exception& exception) {
        reason = exception.what();
        return false;
    }
    mChannels = std::move(channels);
    mReminders = std::move(reminders);
    return true;
}

// What cannot be read is kept beside, never replaced: the reminders start
// afresh in a new file, or, when it cannot be moved, are not kept at all.
void ReminderScheduler::SetAside(const std::string& tag, const std::string& reason) {
    const std::string aside = FileUtil::MoveAside(mPath, tag);
    if (aside.empty()) {
        // Without this the next Save would write over the damaged file that could not be moved.
        mKept = false;
        UserNotice::Warn(this, "The reminders " + mPath + " are damaged (" + reason +
                                   ") and cannot be moved aside: they are left as they are, and reminders "
                                   "will not be kept");
        return;
    }
    UserNotice::Warn(this, "The reminders " + mPath + " were damaged (" + reason + "): moved to " + aside +
                               ", and the reminders begin afresh");
}

// Writes the full lists each time, so the file matches memory after any success. False means the
// change lives only in this run.
bool ReminderScheduler::Save() const {
    if (mPath.empty() || !mKept) {
        return false;
    }
    // Both arrays are created up front, so empty lists are written as [] and not left out.
    nlohmann::json file{{"channels", nlohmann::json::array()}, {"reminders", nlohmann::json::array()}};
    for (const NotificationChannel& channel : mChannels) {
        file["channels"].push_back(ToJson(channel));
    }
    for (const Reminder& reminder : mReminders) {
        file["reminders"].push_back(ToJson(reminder));
    }
    return FileUtil::WriteAtomically(mPath, file.dump(2));
}

}  // namespace platform
