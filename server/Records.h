#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What the backend keeps: one record per accepted message, each with the time it
// was received (milliseconds since the epoch, the server's clock).
namespace Server {

struct DeviceRecord {
    std::string uid;
    std::string pkg;
    std::string plateform;
    std::string installSource;
    std::string installMode;
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType;
    std::string language;
    std::string isMobile;
    std::string screenDimensions;
    std::string screenDpi;
    std::int64_t receivedMs = 0;
};

struct NameRecord {
    std::string uid;
    std::string pkg;
    std::string userName;
    std::int64_t receivedMs = 0;
};

struct AdEventRecord {
    std::string uid;
    std::string pkg;
    std::string kind;  // "shown" or "clicked"
    std::string placement;
    std::int64_t receivedMs = 0;
};

struct AdQueryRecord {
    std::string uid;
    std::string pkg;
    std::string placement;
    std::int64_t receivedMs = 0;
};

struct GameRecord {
    std::string uid;
    std::string pkg;
    bool won = false;
    int rounds = 0;  // 3, 4, 5 or -1 for an endless game
    std::int64_t receivedMs = 0;
};

// Who sent a collector line and from which launch; every part may be empty
// (older spools send none of them).
struct LineOrigin {
    std::string id;  // the line's own random id as 32 lower-case hexadecimal digits
    std::string device;
    std::string version;  // the game's version
    std::string session;  // new each launch
    bool test = false;    // sent by a development build
};

struct AnalyticsRecord {
    std::string time;  // the device's own time stamp, as sent
    std::string name;
    std::string params;  // the parameter list as compact JSON
    std::int64_t receivedMs = 0;
    LineOrigin origin;
    // The parameters as name and value, an integer value in decimal.
    std::vector<std::pair<std::string, std::string>> parameters;
};

struct CrashRecord {
    std::string time;
    std::string kind;  // "log" or "exception"
    std::string text;
    std::int64_t receivedMs = 0;
    LineOrigin origin;
};

struct CountRow {
    std::string key;
    std::int64_t count = 0;
};

struct EventBucket {
    std::int64_t hour = 0;  // hours since the epoch
    std::string name;
    std::int64_t count = 0;
};

// The figures the dashboard and /api/stats show.
struct Stats {
    std::int64_t devices = 0;
    std::vector<CountRow> byPlatform;
    std::vector<CountRow> byLanguage;
    std::vector<CountRow> byScreen;
    std::int64_t gamesTotal = 0;
    std::int64_t gamesWon = 0;
    std::map<std::string, std::int64_t> gamesByLength;  // "3", "4", "5", "-1"
    std::map<std::string, std::int64_t> wonByLength;
    std::map<std::string, std::int64_t> adsShown;  // placement → count
    std::map<std::string, std::int64_t> adsClicked;
    std::map<std::string, std::int64_t> events;  // name → count
    std::vector<EventBucket> eventSeries;
    std::int64_t crashLines = 0;
    std::vector<CrashRecord> latestCrashes;  // newest first
};

}  // namespace Server
