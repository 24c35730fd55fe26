#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/device/RandomIdHelper.h"
#include "platform/net/HttpClient.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/standins/JsonLinesSpool.h"

namespace platform {

// What the caller of AnalyticsSpool puts on every line: the device, the
// program's version, the run ("session"), and whether the lines come from a
// test device, so that the collector can keep them apart. An empty text is
// left out, and "test" is written only when true.
struct AnalyticsLineStamp {
    std::string device;
    std::string version;
    std::string session;
    bool test = false;
};

// Our analytics and crash-report service: every event and every crash line
// becomes one JSON line in the data folder (analytics.jsonl, crash.jsonl,
// each capped), dated when it is logged, and when a collector address is set,
// the lines not yet accepted go to it in batches in the background (POST,
// application/x-ndjson), the two files taking turns. A batch that is not
// accepted is offered again later, on a timer of its own; nothing here blocks
// or fails the caller.
//
// A batch the collector refuses for what it holds (400, 413, 422) is not
// offered again as it is: the line the collector names ("line N: …", as our
// backend says) is left out, or, when it names none, the batch is halved
// until the refused line stands alone; that line is then set aside
// (JsonLinesSpool) and the rest is sent.
//
// After what a line says come its own id (made when it is logged, so a batch
// sent again after a lost reply carries the same ids and the collector can
// take it once) and the caller's stamp:
//
//   {"time":"2026-12-24T10:00:00.123Z","name":"PLAYING","params":[["event","Opened"]],
//    "id":"9f0c…","device":"5be1…","version":"0.1.0","session":"03d7…"}
//   {"time":"2026-12-24T10:00:01.000Z","kind":"log","text":"Error on CanShowAd\n...",
//    "id":"c41a…","device":"5be1…","version":"0.1.0","session":"03d7…","test":true}
class AnalyticsSpool {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Value = std::variant<std::string, std::int64_t>;
    struct Parameter {
        std::string name;
        Value value;
    };
    using LineStamp = AnalyticsLineStamp;

    static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
    static constexpr const char* CRASH_FILE = "crash.jsonl";
    static constexpr const char* CONTENT_TYPE = "application/x-ndjson";
    static constexpr std::size_t BATCH_BYTES = 64 * 1024;
    // After the last batch, new lines wait this long so that they go together.
    static constexpr std::chrono::seconds QUIET_TIME{2};
    // After a refused batch the next try waits this long, doubling up to the cap.
    static constexpr std::chrono::seconds FIRST_RETRY{30};
    static constexpr std::chrono::seconds LONGEST_RETRY{600};
    // How long quitting waits, at most, for what is waiting to be sent.
    static constexpr std::chrono::milliseconds QUIT_BOUND{1000};

    // Runs `work` once, about `delay` from now, on the main thread.
    using Timer = std::function<void(std::chrono::milliseconds delay, std::function<void()> work)>;

    AnalyticsSpool(HttpClient& http, const std::string& dataFolder, std::string collector,
                   LineStamp stamp = {}, std::function<TimePoint()> now = &std::chrono::system_clock::now,
                   std::size_t maxFileBytes = JsonLinesSpool::DEFAULT_MAX_BYTES);

    // "Available" when the spools can be written, else "UnavailablePermission".
    std::string CheckDependencies() const;

    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});
    // Crash lines; not kept while crash collection is off.
    void Log(const std::string& text);
    void LogException(const std::string& text);
    void SetCrashCollectionEnabled(bool enabled) { mCrashCollection = enabled; }
    bool CrashCollectionEnabled() const { return mCrashCollection; }

    // What wakes the uploads when one is due later (the quiet time, the
    // back-off); without it only the next log call or Pump does.
    void SetTimer(Timer timer) { mTimer = std::move(timer); }
    // Starts the next upload when one is due (each log call and the timer do this too).
    void Pump();
    bool Uploading() const { return mUploading; }
    // Sends what is waiting now, quiet time and back-off aside, running the
    // completions from `queue` on this thread; it returns when all is sent, the
    // collector fails, or `bound` has passed. What is left stays spooled.
    void Flush(MainThreadQueue& queue, std::chrono::milliseconds bound = QUIT_BOUND);

    static std::string TimeText(TimePoint time);

private:
    // A timer this late is taken as lost.
    static constexpr std::chrono::seconds LOST_TIMER{1};

    // One spool and how far it is in finding a line the collector refuses.
    struct Outbox {
        JsonLinesSpool spool;
        // While a refused line is looked for, batches hold at most this many lines.
        std::size_t lineLimit = SIZE_MAX;
    };

    // Stamps `line` and appends it to `spool`.
    void Append(JsonLinesSpool& spool, nlohmann::ordered_json line);
    bool Send(Outbox& outbox);
    void Uploaded(Outbox& outbox, const JsonLinesSpool::Batch& batch, const HttpResult& result);
    // A refusal for what the batch holds: true when the search for the line can go on.
    bool Narrow(Outbox& outbox, const JsonLinesSpool::Batch& batch, const HttpResult& result);
    void ArmTimer();
    bool Waiting() const;

    HttpClient& mHttp;
    std::string mFolder;
    std::string mCollector;
    LineStamp mStamp;
    RandomIdHelper mIds;
    std::function<TimePoint()> mNow;
    Outbox mAnalytics;
    Outbox mCrash;
    bool mCrashFirst = false;  // whose turn it is
    bool mCrashCollection = true;
    bool mUploading = false;
    TimePoint mNextUpload{};
    int mRefusals = 0;
    // False once a line was set aside for a refusal that named none, until a batch is accepted.
    bool mTrustRefusals = true;
    Timer mTimer;
    bool mTimerArmed = false;
    TimePoint mTimerDue{};
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
};

}  // namespace platform
