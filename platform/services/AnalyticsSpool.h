#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/HttpClient.h"
#include "platform/services/JsonLinesSpool.h"

namespace platform {

// Our analytics and crash-report service: every event and every crash line
// becomes one JSON line in the data folder (analytics.jsonl, crash.jsonl,
// each capped), and when a collector address is set, the lines not yet
// accepted go to it in batches in the background (POST, application/x-ndjson).
// A batch that is not accepted is offered again later; nothing here blocks or
// fails the caller.
//
//   {"time":"2026-12-24T10:00:00.123Z","name":"PLAYING","params":[["event","Opened"]]}
//   {"time":"2026-12-24T10:00:01.000Z","kind":"log","text":"Error on CanShowAd\n..."}
class AnalyticsSpool {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Value = std::variant<std::string, std::int64_t>;
    struct Parameter {
        std::string name;
        Value value;
    };

    static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
    static constexpr const char* CRASH_FILE = "crash.jsonl";
    static constexpr const char* CONTENT_TYPE = "application/x-ndjson";
    static constexpr std::size_t BATCH_BYTES = 64 * 1024;
    // After the last batch, new lines wait this long so that they go together.
    static constexpr std::chrono::seconds QUIET_TIME{2};
    // After a refused batch the next try waits this long, doubling up to the cap.
    static constexpr std::chrono::seconds FIRST_RETRY{30};
    static constexpr std::chrono::seconds LONGEST_RETRY{600};

    AnalyticsSpool(HttpClient& http, const std::string& dataFolder, std::string collector,
                   std::function<TimePoint()> now = &std::chrono::system_clock::now,
                   std::size_t maxFileBytes = JsonLinesSpool::DEFAULT_MAX_BYTES);

    // "Available" when the spools can be written, else "UnavailablePermission".
    std::string CheckDependencies() const;

    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});
    // Crash lines; not kept while crash collection is off.
    void Log(const std::string& text);
    void LogException(const std::string& text);
    void SetCrashCollectionEnabled(bool enabled) { mCrashCollection = enabled; }
    bool CrashCollectionEnabled() const { return mCrashCollection; }

    // Starts the next upload when one is due (each log call does this too).
    void Pump();
    bool Uploading() const { return mUploading; }

    static std::string TimeText(TimePoint time);

private:
    void Append(JsonLinesSpool& spool, const std::string& line);
    void Uploaded(JsonLinesSpool& spool, const JsonLinesSpool::Batch& batch, const HttpResult& result);

    HttpClient& mHttp;
    std::string mFolder;
    std::string mCollector;
    std::function<TimePoint()> mNow;
    JsonLinesSpool mAnalytics;
    JsonLinesSpool mCrash;
    bool mCrashCollection = true;
    bool mUploading = false;
    TimePoint mNextUpload{};
    int mRefusals = 0;
    bool mWriteFailureSaid = false;
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
};

}  // namespace platform
