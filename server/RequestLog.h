#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Server {

// Every answered request: a line of the access log (when it is on), and the
// counts and times the operator's figures show. Safe from many threads.
class RequestLog {
public:
    using Sink = std::function<void(std::string_view line)>;
    static constexpr std::array<double, 10> BUCKETS = {0.001, 0.0025, 0.005, 0.01, 0.025,
                                                       0.05,  0.1,    0.25,  1.0,  5.0};

    // Without a sink nothing is written, and the figures are still kept.
    explicit RequestLog(Sink sink = {});

    // `target` is the request line's target as sent: the log and the figures
    // keep only its path, since a query may carry what must not be written down.
    void Answered(std::string_view method, std::string_view target, int status, double seconds);

    // The figures in Prometheus' text format, without a trailing blank line.
    std::string Figures() const;

    // A line as the log writes it: time (UTC), method, path, status, duration in ms.
    static std::string Line(std::int64_t unixMs, std::string_view method, std::string_view target, int status,
                            double seconds);
    // The route a path belongs to, for figures of a bounded number of series.
    static std::string RouteOf(std::string_view path);

    // Writes each line whole to standard error.
    static void ToStandardError(std::string_view line);

private:
    struct Series {
        std::map<int, std::int64_t> byStatus;
        std::array<std::int64_t, BUCKETS.size() + 1> buckets{};  // the last: slower than every bucket
        double seconds = 0;
    };

    Sink mSink;
    mutable std::mutex mMutex;
    std::map<std::string, Series> mRoutes;
};

}  // namespace Server
