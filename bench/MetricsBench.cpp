// /api/metrics on a database holding millions of collector lines: builds that
// database once (devices playing over 90 days: sessions, games, advertisements,
// crash lines, a few development builds, three versions), then times the
// figures over 90 days, 7 days and the last 24 hours through HTTP, beside the
// floor: the same request on an empty database, and the probe page.
//   metrics_bench [--events N] [--database URL] [--runs N]
// A database built before with the same --events is used again as it is.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/BackendServer.h"
#include "server/MetricTime.h"
#include "server/OpenStorage.h"
#include "server/RollupFolder.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int DAYS = 90;
constexpr std::int64_t LAST_DAY = 20818;  // 2026-12-31
// Both ends count, so day index 0 is 20818 - 90 + 1 = 20729 and index 89 is LAST_DAY. The builder
// works with indexes from 0 to 89 and adds FIRST_DAY only when it needs a real date.
constexpr std::int64_t FIRST_DAY = LAST_DAY - DAYS + 1;
constexpr int DEVICES = 12000;
constexpr int BUILDERS = 8;

struct Options {
    long events = 10'000'000;
    std::string database = "sqlite:/tmp/pellmara-metrics-bench.db";
    int runs = 25;
};

// One sort of collector line: its name, each parameter with the values it may take, and its weight
// in the draw. A line carries every parameter listed here, each with one value picked at random.
struct Kind {
    const char* name;
    std::vector<std::pair<const char*, std::vector<const char*>>> params;
    int weight;
};

// The weights add up to 100, so each reads as a percentage, but PlayDay sums them itself and a new
// entry needs no other change. Names and values go into the params text without escaping, so they
// must hold no quotes or backslashes.
const std::vector<Kind> KINDS = {
    {"PLAYING",
     {{"event",
       {"Opened", "Started", "Deal Cards", "First Turn Started", "PASSED CLICKED", "START_NEW_ROUND",
        "NEW_ROUND_CLICKED", "START_NEW_GAME", "CLOSED"}}},
     60},
    {"SCREEN_EVENT",
     {{"screen_name", {"LoginScreen", "HomeScreen", "StatisticsScreen"}}, {"event", {"OPENED", "CLOSED"}}},
     15},
    {"DIALOG_EVENT",
     {{"dialog_name", {"NameDialog", "RateDialog", "CustomTableDialog", "MenuDialog"}},
      {"event", {"OPENED", "CLOSED"}}},
     10},
    {"QuarnelAds",
     {{"event", {"Show", "Banner show", "Banner hide"}},
      {"id", {"video", "scoreboardInterstitial", "defaultBanner"}}},
     8},
    {"PLAYING_SETTING", {{"Sound", {"true", "false"}}}, 4},
    {"RATE_DIALOG",
     {{"Open From Button Clicked", {"False"}}, {"Rated", {"Remind me later", "No, Thanks", "Rate it Now"}}},
     3},
};

// These are printf formats, filled in PlayDay with an int and then an unsigned. An entry may use
// fewer arguments, as the spare ones are ignored, but never more or of other types; one with a
// single %x prints the first argument. The numbers make texts from the same entry differ.
const std::vector<const char*> CRASHES = {
    "Error on CanShowAd\nHttps Error: timeout after %d ms",
    "Error on SendGamePlayedEvent\nHTTP %d",
    "Exception on SendAdShown\nobject at 0x%x",
    "timeout after %d ms at 0x%x",
    "Error on SendUserDetailsToServer\nconnection %d refused",
};

std::string Version(int day, int device) {
    // Devices move to the next version within a few days of its release.
    const int update = device % 7;
    // The newest version is tested first because a day past the second release is past the first
    // one too. Device 10 has update 3, so it runs 0.1.0 up to day 32, 0.2.0 from day 33 and 0.3.0
    // from day 63.
    return day >= 60 + update ? "0.3.0" : day >= 30 + update ? "0.2.0" : "0.1.0";
}

// Takes a real day number, not an index from 0 to 89, and gives milliseconds since the epoch.
std::int64_t Ms(std::int64_t day, std::int64_t minuteOfDay) {
    return day * Server::MS_PER_DAY + minuteOfDay * 60000;
}

// One device's day: its lines in one batch (as the spool sends them), a game and an advertisement.
void PlayDay(Server::Storage& storage, std::mt19937_64& random, int device, int day, long lines,
             bool firstDay, bool test) {
    const std::string uid = "device" + std::to_string(device);
    const auto version = Version(day, device);
    const std::int64_t absolute = FIRST_DAY + day;
    // The day begins before 20:00 so that all of it stays on one date. At the latest, minute 1199,
    // the third session starts 180 minutes later and its last line comes 1596 seconds after that,
    // at 23:25:36, which is also before the 23:30 at which Report sets the server's clock.
    const std::int64_t start = static_cast<std::int64_t>(random() % (20 * 60));
    // A device is registered once, on its first day, at the minute its first line is sent.
    if (firstDay) {
        storage.AddDevice({uid, "com.lorvane.pellmara", "Android", "", test ? "DeveloperBuild" : "Store", "M",
                           "N", "Handheld", "English", "True", "1080X2340", "420", Ms(absolute, start)});
    }
    std::vector<Server::AnalyticsRecord> events;
    std::vector<Server::CrashRecord> crashes;
    int totalWeight = 0;
    for (const auto& kind : KINDS) {
        totalWeight += kind.weight;
    }
    const int sessions = 1 + static_cast<int>(random() % 3);
    for (long i = 0; i < lines; ++i) {
        const int session = static_cast<int>(i * sessions / lines);
        // Sessions start 90 minutes apart and lines are 4 seconds apart. The remainder by 400
        // keeps the offset under 27 minutes however many lines are asked for, so sessions never
        // overlap; beyond 400 lines the times repeat.
        const std::int64_t ms = Ms(absolute, start) + session * 90 * 60000 + (i % 400) * 4000;
        // A weighted draw: pick falls between 0 and 99, and the loop takes off each weight until
        // the rest fits. A pick of 80 leaves 20 after PLAYING and 5 after SCREEN_EVENT, which is
        // below 10, so the line is a DIALOG_EVENT. As pick is below the total, some kind is always
        // found.
        int pick = static_cast<int>(random() % static_cast<unsigned>(totalWeight));
        const Kind* kind = &KINDS[0];
        for (const auto& candidate : KINDS) {
            if (pick < candidate.weight) {
                kind = &candidate;
                break;
            }
            pick -= candidate.weight;
        }
        Server::AnalyticsRecord record;
        record.time = Server::TimeText(ms);
        record.name = kind->name;
        record.receivedMs = ms + 2000;
        // Two 64-bit numbers as 16 hex digits each, plus the closing zero, make 33 characters.
        char id[33];
        std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(random()),
                      static_cast<unsigned long long>(random()));
        record.origin = {id, uid, version, uid + "-" + std::to_string(day) + "-" + std::to_string(session)};
        // The parameters are kept twice, as a list and as JSON text such as [["Sound","true"]],
        // and both must hold the same pairs. The text is longer than one character once a pair is
        // in, which tells when a comma is needed.
        record.params = "[";
        for (const auto& [name, values] : kind->params) {
            const char* value = values[random() % values.size()];
            record.parameters.emplace_back(name, value);
            record.params +=
                std::string(record.params.size() > 1 ? "," : "") + "[\"" + name + "\",\"" + value + "\"]";
        }
        record.params += "]";
        events.push_back(std::move(record));
    }
    // About one device-day in twenty has a crash line. It falls five minutes after the start and
    // names session 0, so it belongs to a session that has ordinary lines as well.
    if (random() % 20 == 0) {
        char text[160];
        std::snprintf(text, sizeof text, CRASHES[random() % CRASHES.size()],
                      static_cast<int>(random() % 5000), static_cast<unsigned>(random() % 0xffffff));
        const auto ms = Ms(absolute, start + 5);
        crashes.push_back({Server::TimeText(ms),
                           "log",
                           text,
                           ms + 2000,
                           {"", uid, version, uid + "-" + std::to_string(day) + "-0"}});
    }
    storage.AddCollected(events, crashes);
    storage.AddGame({uid, "com.lorvane.pellmara", random() % 2 == 0, static_cast<int>(3 + random() % 3),
                     Ms(absolute, start + 30)});
    storage.AddAdEvent(
        {uid, "com.lorvane.pellmara", "shown", "scoreboardInterstitial", Ms(absolute, start + 31)});
}

// Plans which device plays on which day, then lets BUILDERS threads share the work. The plan has a
// fixed seed and is the same in each run; the contents of a day also depend on which thread takes
// it.
void Build(Server::Storage& storage, long totalEvents) {
    // Each device starts on a day of its own and then plays on about one day in eight.
    std::mt19937_64 plan(7);
    std::vector<std::vector<int>> active(DAYS);
    std::vector<int> firstDay(DEVICES);
    for (int device = 0; device < DEVICES; ++device) {
        firstDay[static_cast<std::size_t>(device)] = static_cast<int>(plan() % DAYS);
        for (int day = firstDay[static_cast<std::size_t>(device)]; day < DAYS; ++day) {
            if (day == firstDay[static_cast<std::size_t>(device)] || plan() % 8 == 0) {
                active[static_cast<std::size_t>(day)].push_back(device);
            }
        }
    }
    std::vector<std::pair<int, int>> work;  // day, device
    for (int day = 0; day < DAYS; ++day) {
        for (int device : active[static_cast<std::size_t>(day)]) {
            work.emplace_back(day, device);
        }
    }
    // The division is safe from zero because every device plays at least on its first day. The
    // remainder is dropped, so the lines written can be somewhat fewer than asked for, or more
    // when fewer lines than device-days are asked for.
    const long perDeviceDay = std::max<long>(1, totalEvents / static_cast<long>(work.size()));
    std::printf("building: %zu device-days of %ld lines over %d days, %d devices\n", work.size(),
                perDeviceDay, DAYS, DEVICES);
    std::atomic<std::size_t> next{0};
    std::atomic<long> done{0};
    const auto started = SteadyClock::now();
    std::vector<std::thread> builders;
    for (int b = 0; b < BUILDERS; ++b) {
        builders.emplace_back([&, b] {
            std::mt19937_64 random(static_cast<unsigned>(100 + b));
            // The shared counter gives each index to exactly one thread, in day order. A thread
            // stops at the first index past the end.
            for (std::size_t i = next++; i < work.size(); i = next++) {
                const auto [day, device] = work[i];
                PlayDay(storage, random, device, day, perDeviceDay,
                        day == firstDay[static_cast<std::size_t>(device)], device % 20 == 0);
                const long total = done += perDeviceDay;
                if (i % 2000 == 0) {
                    const double seconds =
                        std::chrono::duration<double>(SteadyClock::now() - started).count();
                    std::printf("  %ld lines, %.0f lines/s\n", total, static_cast<double>(total) / seconds);
                    std::fflush(stdout);
                }
            }
        });
    }
    for (auto& builder : builders) {
        builder.join();
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    std::printf("built %ld lines in %.0f s (%.0f lines/s, batches of %ld through the storage)\n", done.load(),
                seconds, static_cast<double>(done.load()) / seconds, perDeviceDay);
}

struct Timing {
    double median = 0;
    double p90 = 0;
    std::size_t bytes = 0;
};

// Times one request after another on the same client. A failed request prints its reason and gives
// a Timing of zeros, so the row in the report shows 0.00 ms and the other targets still run.
Timing Time(httplib::Client& client, const std::string& target, int runs) {
    const httplib::Headers headers = {{"Authorization", "Bearer bench"}};
    std::vector<double> ms;
    std::size_t bytes = 0;
    client.Get(target.c_str(), headers);  // warm: the first request opens connections and caches
    for (int i = 0; i < runs; ++i) {
        const auto start = SteadyClock::now();
        auto result = client.Get(target.c_str(), headers);
        ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
        if (!result || result->status != 200) {
            std::printf("  %s failed: %s\n", target.c_str(), result ? result->body.c_str() : "no answer");
            return {};
        }
        bytes = result->body.size();
    }
    std::sort(ms.begin(), ms.end());
    // With 25 runs these are the 13th and the 23rd of the sorted times.
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], bytes};
}

void Report(Server::Storage& storage, const char* title, int runs) {
    Server::BackendSettings settings;
    settings.threads = 4;
    // The clock is fixed at 23:30 on LAST_DAY, so the 7-day and 24-hour ranges fall on the built
    // days whatever the real date is. The word "bench" is the one Time sends in its Authorization
    // header.
    Server::BackendServer server(storage, Server::AdminAccess("bench", false), settings,
                                 [] { return Ms(LAST_DAY, 23 * 60 + 30); });
    // Port 0 lets the system choose a free port, which Bind returns for the client.
    const int port = server.Bind("127.0.0.1", 0);
    std::thread serving([&] { server.Run(); });
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    // The server starts on its own thread, so the probe is repeated until it answers; otherwise
    // the first timed target could meet a server not yet running.
    while (!client.Get("/probe")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string from = Server::DayText(FIRST_DAY);
    const std::string to = Server::DayText(LAST_DAY);
    const std::vector<std::pair<std::string, std::string>> targets = {
        {"GET /api/metrics, 90 days", "/api/metrics?from=" + from + "&to=" + to},
        {"  with test devices", "/api/metrics?from=" + from + "&to=" + to + "&test_devices=1"},
        {"  one version", "/api/metrics?from=" + from + "&to=" + to + "&version=0.3.0"},
        {"  and an event's parameters", "/api/metrics?from=" + from + "&to=" + to + "&event=PLAYING"},
        {"GET /api/metrics, 7 days", "/api/metrics?range=7d"},
        {"GET /api/metrics, last 24 h", "/api/metrics?range=24h"},
        {"GET /api/metrics.csv crash_groups, 90 days",
         "/api/metrics.csv?table=crash_groups&from=" + from + "&to=" + to},
        {"GET /api/stats", "/api/stats"},
        {"GET /probe (floor: one request)", "/probe"},
    };
    std::printf("%s\n", title);
    for (const auto& [name, target] : targets) {
        const auto timing = Time(client, target, runs);
        std::printf("  %-46s median %7.2f ms   p90 %7.2f ms   %7zu bytes\n", name.c_str(), timing.median,
                    timing.p90, timing.bytes);
    }
    // Stop has to come before join, which waits for Run to return.
    server.Stop();
    serving.join();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--events") {
            options.events = std::stol(argv[i + 1]);
        } else if (name == "--database") {
            options.database = argv[i + 1];
        } else if (name == "--runs") {
            options.runs = std::stoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: metrics_bench [--events N] [--database URL] [--runs N]\n");
            return 2;
        }
    }
    auto storage = Server::OpenStorage(options.database, 8);
    const auto marker = storage->Settings();
    const auto built = marker.find("bench.events");
    // The marker holds the number of lines asked for by the run that built the database. Without
    // it the database is built now; with another number the program ends rather than mix two
    // builds.
    if (built == marker.end() || built->second != std::to_string(options.events)) {
        if (built != marker.end()) {
            std::fprintf(stderr, "%s holds another build (%s lines): remove it first\n",
                         options.database.c_str(), built->second.c_str());
            return 1;
        }
        {
            // As the backend does: the writes' sums are folded while they come.
            Server::RollupFolder folder(*storage);
            Build(*storage, options.events);
        }
        const auto started = SteadyClock::now();
        // The folder used during the build ended with its block, so this one folds what was left
        // over before anything is timed.
        const auto folded = Server::RollupFolder(*storage, false).FoldAll();
        std::printf("folded the last %zu sums in %.1f s\n", folded,
                    std::chrono::duration<double>(SteadyClock::now() - started).count());
        // Saved last, so a build that was cut short is never taken for a finished one.
        storage->SaveSettings({{"bench.events", std::to_string(options.events)}});
    } else {
        std::printf("using %s as built before (%ld lines)\n", options.database.c_str(), options.events);
    }
    if (options.database.rfind("sqlite:", 0) == 0) {
        // Dropping the 7 characters of "sqlite:" leaves the path of the file; other databases have
        // no file to measure here.
        std::printf("database file: %.0f MB\n",
                    static_cast<double>(std::filesystem::file_size(options.database.substr(7))) / 1e6);
    }
    Report(*storage, ("with " + std::to_string(options.events) + " lines stored:").c_str(), options.runs);

    const std::string empty = "/tmp/pellmara-metrics-bench-empty.db";
    // A file left by an earlier run is removed so that the floor starts from an empty database; a
    // missing file is no error.
    std::filesystem::remove(empty);
    auto nothing = Server::OpenStorage("sqlite:" + empty, 2);
    Report(*nothing, "floor, the same requests on an empty database (SQLite):", options.runs);
    return 0;
}
