#pragma once

// The names the roll-up tables are kept under, shared by what writes them and
// what reads them.
//
// rollup_counts holds sums per metric, span and bucket (an hour, a day, a week's
// Monday or a month's first day, as numbers from the epoch), game version and
// test flag (0 or 1), and up to three keys. device_sets holds which devices
// were seen per bucket; a device is entered under its version and under
// ANY_VERSION, under ALL_DEVICES and, when it is no test device, under 0, so
// that a count of distinct devices never has to add up rows that may share one.
namespace Server::Rollup {

constexpr const char* HOUR = "h";
constexpr const char* DAY = "d";
constexpr const char* WEEK = "w";
constexpr const char* MONTH = "m";

constexpr const char* ANY_VERSION = "*";
constexpr int NOT_TEST = 0;
constexpr int TEST = 1;
constexpr int ALL_DEVICES = 2;

// Sums (per hour and day).
constexpr const char* EVENTS = "events";          // key1: event name
constexpr const char* PARAMS = "params";          // key1: event, key2: parameter, key3: value
constexpr const char* CRASHES = "crashes";        // key1: fingerprint
constexpr const char* GAMES = "games";            // key1: rounds ("3", "4", "5", "-1"), key2: won ("1", "0")
constexpr const char* ADS = "ads";                // key1: placement, key2: asked, allowed, shown, clicked
constexpr const char* SESSIONS = "sessions";      // sessions started
constexpr const char* SESSION_MS = "session_ms";  // their lengths added up
constexpr const char* SESSION_LENGTH = "session_length";  // key1: length class
constexpr const char* NEW_DEVICES = "new_devices";        // by first version and first test flag
constexpr const char* RETAINED = "retained";              // per cohort day, key1: "d1", "d7", "d30"
// Distinct devices (hour, day, week, month), counted as device_sets rows are added.
constexpr const char* DEVICES = "devices";
// device_sets only: the devices that sent a crash group (set key: fingerprint).
constexpr const char* CRASH_DEVICES = "crash_devices";

}  // namespace Server::Rollup
