/*
 * Turns events and crash texts into stamped JSON lines, writes them to one of two spools, and
 * posts waiting lines to the collector with at most one upload in flight. Logging and the timer
 * enter through Pump, which holds back while an upload runs or mNextUpload lies ahead, and
 * otherwise lets Send post a batch from one file. The reply reaches Uploaded, which marks the
 * batch accepted, has Narrow search for a refused line, or sets a longer wait. It then pumps again
 * or arms the timer, so uploads chain without the caller's help.
 */
#include "platform/standins/AnalyticsSpool.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "common/core/MyLogger.h"
#include "platform/files/FileUtil.h"

namespace platform {

namespace {

// The line a refusal names, counted from 1, as our collector says it:
// {"success":false,"error":"line 3: not a JSON object"}. 0 when it names none.
std::size_t NamedLine(const std::string& body) {
    // Parsed without exceptions: a body that is not JSON gives a discarded value, which fails the
    // object test and so names no line.
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object() || !reply.contains("error") || !reply["error"].is_string()) {
        return 0;
    }
    const std::string& error = reply["error"].get_ref<const std::string&>();
    constexpr std::string_view PREFIX = "line ";
    if (!error.starts_with(PREFIX)) {
        return 0;
    }
    const char* const end = error.data() + error.size();
    std::size_t number = 0;
    const auto [stop, failure] = std::from_chars(error.data() + PREFIX.size(), end, number);
    return failure == std::errc() && stop < end && *stop == ':' ? number : 0;
}

}  // namespace

// The file names are joined straight to `dataFolder`, so it must end with a separator. An empty
// folder gives both spools an empty path.
AnalyticsSpool::AnalyticsSpool(HttpClient& http, const std::string& dataFolder, std::string collector,
                               LineStamp stamp, std::function<TimePoint()> now, std::size_t maxFileBytes)
    : mHttp(http),
      mFolder(dataFolder),
      mCollector(std::move(collector)),
      mStamp(std::move(stamp)),
      mNow(std::move(now)),
      mAnalytics{
          JsonLinesSpool(dataFolder.empty() ? std::string() : dataFolder + ANALYTICS_FILE, maxFileBytes)},
      mCrash{JsonLinesSpool(dataFolder.empty() ? std::string() : dataFolder + CRASH_FILE, maxFileBytes)} {}

std::string AnalyticsSpool::CheckDependencies() const {
    std::string reason;
    if (mFolder.empty() || !FileUtil::CanCreateFilesIn(mFolder, reason)) {
        return "UnavailablePermission";
    }
    return "Available";
}

std::string AnalyticsSpool::TimeText(TimePoint time) {
    // Only the part below a second is kept, and the format pads it to three digits: 7 ms is
    // written as ".007".
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{0}.{1:03}Z", text, milliseconds);
}

void AnalyticsSpool::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (mAnalytics.spool.Path().empty()) {
        return;  // no data folder: the line would be built for nothing
    }
    // An array of [name, value] pairs rather than an object, so that the order and repeated names
    // survive. Integers stay JSON numbers.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const Parameter& parameter : parameters) {
        std::visit(
            [&](const auto& value) {
                params.push_back(nlohmann::ordered_json::array({parameter.name, value}));
            },
            parameter.value);
    }
    Append(mAnalytics.spool, {{"time", TimeText(mNow())}, {"name", name}, {"params", std::move(params)}});
}

void AnalyticsSpool::Log(const std::string& text) {
    if (mCrashCollection) {
        Append(mCrash.spool, {{"time", TimeText(mNow())}, {"kind", "log"}, {"text", text}});
    }
}

void AnalyticsSpool::LogException(const std::string& text) {
    if (mCrashCollection) {
        Append(mCrash.spool, {{"time", TimeText(mNow())}, {"kind", "exception"}, {"text", text}});
    }
}

// The id is written into the stored line, so it does not change when the line is sent again.
// Ordered JSON puts the stamp after the caller's fields. The dump has no indentation and escapes
// line breaks, which keeps one record on one line, and it replaces invalid UTF-8 instead of
// throwing.
void AnalyticsSpool::Append(JsonLinesSpool& spool, nlohmann::ordered_json line) {
    line["id"] = mIds.Next();
    for (const auto& [field, value] :
         {std::pair{"device", &mStamp.device}, {"version", &mStamp.version}, {"session", &mStamp.session}}) {
        if (!value->empty()) {
            line[field] = *value;
        }
    }
    if (mStamp.test) {
        line["test"] = true;
    }
    // A file that cannot be written says so itself, once.
    spool.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // Runs whatever became of this line, since earlier ones may be waiting.
    Pump();
}

bool AnalyticsSpool::Waiting() const {
    return mAnalytics.spool.HasWaiting() || mCrash.spool.HasWaiting();
}

void AnalyticsSpool::Pump() {
    if (mCollector.empty() || mUploading) {
        return;
    }
    if (mNow() < mNextUpload) {
        // Too early: the timer takes over, so the lines go out even if nothing more is logged.
        ArmTimer();
        return;
    }
    // The two files take turns, so a busy analytics file cannot hold the crash lines back.
    Outbox* const first = mCrashFirst ? &mCrash : &mAnalytics;
    Outbox* const second = mCrashFirst ? &mAnalytics : &mCrash;
    for (Outbox* outbox : {first, second}) {
        if (Send(*outbox)) {
            // The file that just sent goes second next time. When the first has nothing to send,
            // the other gets the turn.
            mCrashFirst = outbox == &mAnalytics;
            return;
        }
    }
}

bool AnalyticsSpool::Send(Outbox& outbox) {
    for (;;) {
        auto batch = outbox.spool.NextBatch(BATCH_BYTES, outbox.lineLimit);
        if (!batch) {
            return false;
        }
        if (batch->lines.empty()) {
            outbox.spool.MarkAccepted(*batch);  // only lines to set aside
            continue;
        }
        HttpRequest request;
        request.method = HttpRequest::Method::Post;
        request.url = mCollector;
        request.body = batch->Text();
        request.contentType = CONTENT_TYPE;
        // Set before the request is handed over: were the completion to run inside Send, setting
        // it afterwards would leave it true and stop all later uploads.
        mUploading = true;
        // The weak pointer turns a completion that arrives after destruction into a no-op. The
        // outbox is a member, so its address is good whenever that check passes.
        mHttp.Send(std::move(request), [this, life = std::weak_ptr<int>(mLife), outbox = &outbox,
                                        batch = std::move(*batch)](const HttpResult& result) {
            if (!life.expired()) {
                Uploaded(*outbox, batch, result);
            }
        });
        return true;
    }
}

void AnalyticsSpool::ArmTimer() {
    if (!mTimer || mCollector.empty() || !Waiting()) {
        return;
    }
    const TimePoint now = mNow();
    // One on its way is enough; one that never came (a timer can be lost) is replaced.
    if (mTimerArmed && now < mTimerDue + LOST_TIMER) {
        return;
    }
    // Never before now, so the delay cannot be negative when the upload is already overdue.
    mTimerDue = std::max(now, mNextUpload);
    mTimerArmed = true;
    // Rounded up, 1.4 ms to 2 ms; rounded down, the timer could fire before mNextUpload and Pump
    // would only arm it again.
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(mTimerDue - now);
    mTimer(delay, [this, life = std::weak_ptr<int>(mLife)] {
        if (!life.expired()) {
            // Cleared first, so that Pump can arm the next timer.
            mTimerArmed = false;
            Pump();
        }
    });
}

void AnalyticsSpool::Flush(MainThreadQueue& queue, std::chrono::milliseconds bound) {
    if (mCollector.empty()) {
        return;
    }
    // The steady clock keeps the bound true when the system time is changed.
    const auto until = std::chrono::steady_clock::now() + bound;
    if (!mUploading) {
        // The epoch lies in the past, which lifts any quiet time or back-off. An upload already
        // running is simply waited for.
        mNextUpload = {};
        Pump();
    }
    // Each accepted batch starts the next one at once; a failure ends it.
    while (mUploading && std::chrono::steady_clock::now() < until) {
        // Completions run here and reach Uploaded, which may start another upload before this
        // returns; hence the second look at mUploading.
        queue.Drain();
        if (mUploading) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

void AnalyticsSpool::Uploaded(Outbox& outbox, const JsonLinesSpool::Batch& batch, const HttpResult& result) {
    // Must come before the calls to Pump below, which does nothing while it is set.
    mUploading = false;
    if (result.IsSuccessStatus()) {
        outbox.spool.MarkAccepted(batch);
        mRefusals = 0;
        mTrustRefusals = true;
        mNextUpload = {};
        Pump();  // more may be waiting
        // Nothing more went out, so the quiet time starts; lines logged within it are collected
        // into one batch.
        if (!mUploading) {
            mNextUpload = mNow() + QUIET_TIME;
            ArmTimer();
        }
        return;
    }
    // A refusal that Narrow can act on neither counts towards the back-off nor waits.
    if (Narrow(outbox, batch, result)) {
        mNextUpload = {};
        Pump();  // the rest goes at once
        return;
    }
    // Successive failures wait 30, 60, 120, 240 and 480 seconds, then 600, as 960 is over the cap.
    // Limiting the exponent to 5 also keeps the shift from overflowing.
    const auto wait =
        std::min<std::chrono::seconds>(LONGEST_RETRY, FIRST_RETRY * (1 << std::min(mRefusals, 5)));
    ++mRefusals;
    mNextUpload = mNow() + wait;
    Game::MyLogger::LogWarning(this, [&] {
        return "the collector did not take " + std::to_string(batch.lines.size()) + " lines (" +
               (result.transportFailed ? result.transportError : result.statusLine) + "); kept for later";
    });
    ArmTimer();
}

bool AnalyticsSpool::Narrow(Outbox& outbox, const JsonLinesSpool::Batch& batch, const HttpResult& result) {
    // Failed transport and other statuses say nothing about the lines themselves, so they go to
    // the back-off.
    if (result.transportFailed || (result.status != 400 && result.status != 413 && result.status != 422)) {
        return false;
    }
    const std::size_t named = NamedLine(result.body);
    // The number counts from 1 within this batch; one outside it is ignored and the halving is
    // used instead.
    if (named >= 1 && named <= batch.lines.size()) {
        Game::MyLogger::LogWarning(this, [&] {
            return "the collector refused a line of " + outbox.spool.Path() + ": " + batch.lines[named - 1];
        });
        outbox.spool.Refuse(batch, named - 1);
        outbox.lineLimit = SIZE_MAX;
        return true;
    }
    if (batch.lines.size() > 1) {
        // The limit outlasts accepted batches. With the sixth of 8 lines bad, 1-4 pass, 5-8 and
        // then 5-6 are refused, 5 passes, and 6 is refused alone.
        outbox.lineLimit = batch.lines.size() / 2;
        return true;
    }
    // One line alone refused. A collector that refuses whatever it is sent
    // looks the same: until it accepts a batch again, only one line is set aside.
    outbox.lineLimit = SIZE_MAX;
    if (!mTrustRefusals) {
        // A second lone refusal with no acceptance in between keeps its line and falls back to the
        // timed retry.
        return false;
    }
    mTrustRefusals = false;
    outbox.spool.Refuse(batch, 0);
    return true;
}

}  // namespace platform
