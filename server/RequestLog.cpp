/*
 * Turns each answered request into counters and, when there is a sink, a log line. Answered
 * reduces the target to its path, files it under a route from a fixed set and updates that route's
 * series under the mutex. Figures takes the same mutex and renders the series as text, so a scrape
 * sees the status counts and the time buckets in step.
 */
#include "server/RequestLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Server {

namespace {

constexpr std::size_t PATH_LIMIT = 512;

// The routes there are (a new route is added here); any other path counts as
// "other", so a client asking for made-up paths cannot grow the figures without bound.
constexpr std::string_view ROUTES[] = {"/",
                                       "/login",
                                       "/admin/settings",
                                       "/api/stats",
                                       "/config.json",
                                       "/probe",
                                       "/collect",
                                       "/healthz",
                                       "/metrics",
                                       "/play",
                                       "/api/send_user_data",
                                       "/api/update_user_data",
                                       "/api/ads_shown",
                                       "/api/ads_clicked",
                                       "/api/game_played_event",
                                       "/api/can_show_ads",
                                       "/api/metrics",
                                       "/api/metrics.csv",
                                       "/assets/chart.min.js"};

std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// The path as the log shows it: bytes that are not plain printable ASCII
// (a line break would forge a line) written as %XX, and long paths cut.
std::string Printable(std::string_view path) {
    // A line feed becomes %0A: the high four bits pick the first digit, the low four the second.
    // The cut counts bytes before escaping, so 512 of them can give 1536 characters.
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path.substr(0, PATH_LIMIT)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            out += '%';
            out += DIGITS[byte >> 4];
            out += DIGITS[byte & 15];
        } else {
            out += c;
        }
    }
    if (path.size() > PATH_LIMIT) {
        out += "...";
    }
    // The dash keeps the number of space-separated fields the same when a part is empty.
    return out.empty() ? "-" : out;
}

std::string Number(double value) {
    char text[32];
    // Six significant digits without trailing zeros: 0.0025 stays "0.0025" and 1.0 becomes "1",
    // which gives the bucket labels their form.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

RequestLog::RequestLog(Sink sink) : mSink(std::move(sink)) {}

std::string RequestLog::RouteOf(std::string_view path) {
    // Paths below /play/ share one series; "/play" without the slash is matched through the table
    // and counted separately.
    if (path.rfind("/play/", 0) == 0) {
        return "/play/";
    }
    for (const auto route : ROUTES) {
        if (path == route) {
            return std::string(route);
        }
    }
    return "other";
}

std::string RequestLog::Line(std::int64_t unixMs, std::string_view method, std::string_view target,
                             int status, double seconds) {
    // The time is split into whole seconds and a remainder: 1500 gives second 1 and ".500".
    const std::time_t whole = static_cast<std::time_t>(unixMs / 1000);
    std::tm utc{};
    // The reentrant form is needed because several threads may format lines at once, and gmtime
    // would share one buffer.
    gmtime_r(&whole, &utc);
    char time[96];
    std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(unixMs % 1000));
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3fms", seconds * 1000);
    return std::string(time) + " " + Printable(method.substr(0, 16)) + " " + Printable(PathOf(target)) + " " +
           std::to_string(status) + " " + duration + "\n";
}

void RequestLog::Answered(std::string_view method, std::string_view target, int status, double seconds) {
    {
        std::lock_guard lock(mMutex);
        auto& series = mRoutes[RouteOf(PathOf(target))];
        ++series.byStatus[status];
        std::size_t bucket = 0;
        // Bounds are inclusive, as the "le" label requires. 0.003 s passes 0.001 and 0.0025 and
        // lands in index 2, while 7 s passes all ten bounds and lands in the extra last slot.
        while (bucket < BUCKETS.size() && seconds > BUCKETS[bucket]) {
            ++bucket;
        }
        ++series.buckets[bucket];
        series.seconds += seconds;
    }
    // Called after the mutex is released, so a slow sink does not hold up other threads' counting.
    // The sink may therefore run on several threads at once and must cope with that.
    if (mSink) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        mSink(Line(now, method, target, status, seconds));
    }
}

std::string RequestLog::Figures() const {
    std::string counts =
        "# HELP pellmara_http_requests_total Requests answered, by route and status.\n"
        "# TYPE pellmara_http_requests_total counter\n";
    std::string times =
        "# HELP pellmara_http_request_duration_seconds Time from a whole request to its whole answer.\n"
        "# TYPE pellmara_http_request_duration_seconds histogram\n";
    std::lock_guard lock(mMutex);
    for (const auto& [route, series] : mRoutes) {
        // The route goes in unescaped, which holds because RouteOf returns fixed strings; a route
        // with a quote or backslash would break the format.
        const auto label = "route=\"" + route + "\"";
        std::int64_t total = 0;
        for (const auto& [status, count] : series.byStatus) {
            counts += "pellmara_http_requests_total{" + label + ",status=\"" + std::to_string(status) +
                      "\"} " + std::to_string(count) + "\n";
            total += count;
        }
        // Slots are stored separately but the format wants running totals: stored 2, 1, 0 is
        // written as 2, 3, 3. The +Inf line uses the status total, which equals the sum of all
        // slots because Answered raises both under one lock.
        std::int64_t cumulative = 0;
        for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
            cumulative += series.buckets[i];
            times += "pellmara_http_request_duration_seconds_bucket{" + label + ",le=\"" +
                     Number(BUCKETS[i]) + "\"} " + std::to_string(cumulative) + "\n";
        }
        times += "pellmara_http_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} " +
                 std::to_string(total) + "\n";
        times += "pellmara_http_request_duration_seconds_sum{" + label + "} " + Number(series.seconds) + "\n";
        times +=
            "pellmara_http_request_duration_seconds_count{" + label + "} " + std::to_string(total) + "\n";
    }
    return counts + times;
}

void RequestLog::ToStandardError(std::string_view line) {
    // One write per line, so lines from many threads never interleave.
    std::size_t written = 0;
    while (written < line.size()) {
        // A short write continues from the first unwritten byte; on an error the rest of the line
        // is dropped without telling the caller.
        const auto n = ::write(2, line.data() + written, line.size() - written);
        if (n <= 0) {
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace Server
