/*
 * Writes events and crash notes as JSON lines into two spools and posts them to the collector, one
 * batch at a time. Each logged line goes through Append, which stores it and calls Pump; Pump
 * sends a batch, and Uploaded takes the answer, sets the next upload time and, on success, pumps
 * again. There is no timer here, so a delayed retry leaves only when something calls Pump after
 * its time has come.
 */
#include "platform/services/AnalyticsSpool.h"

#include <fmt/format.h>
#include <ctime>
#include <nlohmann/json.hpp>

#include "common/core/MyLogger.h"
#include "platform/FileUtil.h"

namespace platform {

// The file names are joined on without a separator, so the folder must end in one. An empty folder
// gives empty paths, not files in the working directory.
AnalyticsSpool::AnalyticsSpool(HttpClient& http, const std::string& dataFolder, std::string collector,
                               std::function<TimePoint()> now, std::size_t maxFileBytes)
    : mHttp(http),
      mFolder(dataFolder),
      mCollector(std::move(collector)),
      mNow(std::move(now)),
      mAnalytics(dataFolder.empty() ? std::string() : dataFolder + ANALYTICS_FILE, maxFileBytes),
      mCrash(dataFolder.empty() ? std::string() : dataFolder + CRASH_FILE, maxFileBytes) {}

std::string AnalyticsSpool::CheckDependencies() const {
    std::string reason;
    if (mFolder.empty() || !FileUtil::CanCreateFilesIn(mFolder, reason)) {
        return "UnavailablePermission";
    }
    return "Available";
}

std::string AnalyticsSpool::TimeText(TimePoint time) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Milliseconds are padded to three digits, so 7 becomes ".007Z".
    return fmt::format("{0}.{1:03}Z", text, milliseconds);
}

void AnalyticsSpool::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const Parameter& parameter : parameters) {
        // Each parameter becomes a [name, value] pair, which keeps order and repeated names; text
        // stays a JSON string and an integer a number.
        std::visit(
            [&](const auto& value) {
                params.push_back(nlohmann::ordered_json::array({parameter.name, value}));
            },
            parameter.value);
    }
    const nlohmann::ordered_json line{{"time", TimeText(mNow())}, {"name", name}, {"params", params}};
    // Indent -1 keeps the record on one line, with line breaks in values escaped. Invalid UTF-8 is
    // replaced, where the default handler would throw.
    Append(mAnalytics, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsSpool::Log(const std::string& text) {
    if (mCrashCollection) {
        const nlohmann::ordered_json line{{"time", TimeText(mNow())}, {"kind", "log"}, {"text", text}};
        Append(mCrash, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

void AnalyticsSpool::LogException(const std::string& text) {
    if (mCrashCollection) {
        const nlohmann::ordered_json line{{"time", TimeText(mNow())}, {"kind", "exception"}, {"text", text}};
        Append(mCrash, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

void AnalyticsSpool::Append(JsonLinesSpool& spool, const std::string& line) {
    // The flag is shared by both spools, so only the first failed write is logged.
    if (!spool.Append(line) && !mWriteFailureSaid) {
        mWriteFailureSaid = true;
        Game::MyLogger::LogWarning(this, "cannot write " + spool.Path());
    }
    Pump();
}

void AnalyticsSpool::Pump() {
    if (mCollector.empty() || mUploading || mNow() < mNextUpload) {
        return;
    }
    // Crash lines get a turn only when the analytics spool has no batch to offer.
    for (JsonLinesSpool* spool : {&mAnalytics, &mCrash}) {
        auto batch = spool->NextBatch(BATCH_BYTES);
        if (!batch) {
            continue;
        }
        HttpRequest request;
        request.method = HttpRequest::Method::Post;
        request.url = mCollector;
        request.body = batch->text;
        request.contentType = CONTENT_TYPE;
        // Set before Send, so that a callback running inside Send can clear it.
        mUploading = true;
        // The weak pointer expires with this object, so a late answer never touches destroyed
        // members or spools.
        mHttp.Send(std::move(request), [this, life = std::weak_ptr<int>(mLife), spool,
                                        batch = std::move(*batch)](const HttpResult& result) {
            if (!life.expired()) {
                Uploaded(*spool, batch, result);
            }
        });
        return;
    }
}

void AnalyticsSpool::Uploaded(JsonLinesSpool& spool, const JsonLinesSpool::Batch& batch,
                              const HttpResult& result) {
    mUploading = false;
    if (result.IsSuccessStatus()) {
        spool.MarkAccepted(batch);
        mRefusals = 0;
        // Lifts the time gate so that Pump can send the next batch at once; the quiet time starts
        // only when nothing more went out.
        mNextUpload = {};
        Pump();  // more may be waiting
        if (!mUploading) {
            mNextUpload = mNow() + QUIET_TIME;
        }
        return;
    }
    // Successive refusals wait 30, 60, 120, 240 and 480 seconds; from the sixth on, 30 * 32 = 960
    // is cut to 600. Capping the exponent at 5 keeps the shift small however long the refusals go
    // on.
    const auto wait =
        std::min<std::chrono::seconds>(LONGEST_RETRY, FIRST_RETRY * (1 << std::min(mRefusals, 5)));
    ++mRefusals;
    mNextUpload = mNow() + wait;
    Game::MyLogger::LogWarning(this, [&] {
        return "the collector did not take " + std::to_string(batch.text.size()) + " bytes (" +
               (result.transportFailed ? result.transportError : result.statusLine) + "); kept for later";
    });
}

}  // namespace platform
