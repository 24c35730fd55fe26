// Load on pellmara-backend: many simulated devices, each on its own keep-alive
// connection, send their details, then games, permission queries, shown
// advertisements and analytics batches. Prints requests per second and the
// p50/p99 latency, checks that every acknowledged report is stored (on a
// database given, beside what it held before), says what the first failed
// request got and how often the database ran a transaction again, and prints
// two floors: the same clients against the backend's own front and router
// answering a fixed reply, and against cpp-httplib's own loop doing the same.
//   backend_bench [--clients N] [--seconds S] [--database URL]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/BackendServer.h"
#include "server/HttpFront.h"
#include "server/OpenStorage.h"
#include "server/RequestRouter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each client thread writes only its own tally, so no lock is needed; Drive adds them up after the
// joins. The counters hold acknowledged requests, except events, which grows by ten for each
// acknowledged batch. The latencies include failed requests.
struct Tally {
    std::vector<double> latenciesMs;
    long devices = 0, games = 0, shown = 0, events = 0, queries = 0, failed = 0;
    std::string firstFailure;  // what the first request that failed got
};

// The rate and both percentiles (in milliseconds) stay 0 when no request was timed.
struct Result {
    double perSecond = 0, p50 = 0, p99 = 0;
    Tally total;
};

// Ten analytics lines, one JSON object each. Drive counts an acknowledged batch as ten events and
// main looks up the stored ones under "PLAYING", so the line count and the name must change
// together with those places.
const std::string BATCH = [] {
    std::string lines;
    for (int i = 0; i < 10; ++i) {
        lines +=
            "{\"time\":\"2026-12-24T10:00:00.123Z\",\"name\":\"PLAYING\",\"params\":[[\"event\",\"Deal "
            "Cards\"]]}\n";
    }
    return lines;
}();

// Devices of their own in each run, so that a database given again counts them anew.
const std::string RUN = std::to_string(std::time(nullptr));

// Runs one thread per client against a server already bound to `port`, lets them work for
// `seconds`, then merges their tallies. It does not return while a client still waits for its
// first answer, so the server must be running or about to run.
Result Drive(int port, int clients, double seconds) {
    // Sized before the threads start and never resized, so the reference each thread keeps to its
    // element stays valid.
    std::vector<Tally> tallies(static_cast<std::size_t>(clients));
    std::atomic<bool> stop{false};
    std::atomic<int> connected{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // `c` is copied because the loop goes on changing it; the rest may be captured by
        // reference, as the threads are joined before Drive returns.
        threads.emplace_back([&, c] {
            auto& tally = tallies[static_cast<std::size_t>(c)];
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Every client connects before the clock starts: the figures are
            // of requests, not of a burst of 64 simultaneous connects.
            while (!client.Get("/probe")) {
                // An HTTP answer of whatever status ends the wait; only a request that got no
                // answer is tried again.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ++connected;
            // A barrier: no client sends its reports until the last one has connected, so all of
            // them start under full load.
            while (connected < clients) {
                std::this_thread::yield();
            }
            // RUN and the client number make the uid unique, so each client adds one new device to
            // the database.
            const std::string device =
                "uid=bench-" + RUN + "-" + std::to_string(c) + "&pkg=com.pellmara.game";
            // Times the whole call, then judges it. Success takes status 200 and the exact text
            // "success":true without spaces, which the fixed replies of both floors contain as
            // well. The latency is kept either way; `counter` grows only on success.
            const auto timed = [&](auto&& call, long& counter) {
                const auto start = Clock::now();
                auto result = call();
                tally.latenciesMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (result && result->status == 200 &&
                    result->body.find("\"success\":true") != std::string::npos) {
                    ++counter;
                } else if (++tally.failed == 1) {
                    // Only the failure that brings the count to 1 is described; later ones are
                    // just counted.
                    tally.firstFailure = result ? std::to_string(result->status) + " " + result->body
                                                : "no answer: " + httplib::to_string(result.error());
                }
            };
            const auto post = [&](const char* path, const std::string& body, const char* type,
                                  long& counter) {
                timed([&] { return client.Post(path, body, type); }, counter);
            };
            const char* form = "application/x-www-form-urlencoded";
            // Sent once, ahead of the loop, so a client adds at most 1 to devices: 64 clients
            // without failures give 64.
            post("/api/send_user_data",
                 device +
                     "&plateform=Android&install_source=&install_mode=Store&device_model=Bench&device_name=B"
                     "&device_type=Handheld&language=English&is_mobile=True&screen_dimensions=1080X2340"
                     "&screen_dpi=420",
                 form, tally.devices);
            const std::string query =
                "/api/can_show_ads?" + device + "&placement_name=scoreboardInterstitial";
            // `stop` is read only between rounds. A round under way finishes its four requests,
            // and these still count, so acknowledged and stored reports can be compared exactly.
            for (long i = 0; !stop; ++i) {
                timed([&] { return client.Get(query.c_str()); }, tally.queries);
                post("/api/game_played_event", device + (i % 2 ? "&won=True&round=3" : "&won=False&round=5"),
                     form, tally.games);
                post("/api/ads_shown", device + "&placement_name=defaultBanner", form, tally.shown);
                // `timed` adds 1 for an acknowledged batch and nothing for a failed one; times
                // ten, that gives the events the server has to hold.
                long batches = 0;
                post("/collect", BATCH, "application/x-ndjson", batches);
                tally.events += batches * 10;
            }
        });
    }
    // The clock below starts only when every client has connected.
    while (connected < clients) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& thread : threads) {
        thread.join();
    }
    // Taken after the joins, so it covers the rounds that were finishing when `stop` was set. If
    // the last client ends after 5.02 s of a 5 s run, the rate is divided by 5.02.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    Result result;
    for (auto& tally : tallies) {
        auto& t = result.total;
        t.latenciesMs.insert(t.latenciesMs.end(), tally.latenciesMs.begin(), tally.latenciesMs.end());
        t.devices += tally.devices;
        t.games += tally.games;
        t.shown += tally.shown;
        t.events += tally.events;
        t.queries += tally.queries;
        t.failed += tally.failed;
        // Keeps the failure of the lowest-numbered client that had one, which need not be the
        // earliest in time.
        if (t.firstFailure.empty()) {
            t.firstFailure = tally.firstFailure;
        }
    }
    auto& latencies = result.total.latenciesMs;
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        // The percentiles are picked by position in the sorted list: of 200 latencies p50 is the
        // one at index 100 and p99 the one at index 198. Both indexes stay below the size for any
        // list that is not empty.
        result.perSecond = static_cast<double>(latencies.size()) / elapsed;
        result.p50 = latencies[latencies.size() / 2];
        result.p99 = latencies[latencies.size() * 99 / 100];
    }
    return result;
}

void Print(const char* what, const Result& r) {
    std::printf("%-34s %9.0f req/s   p50 %6.2f ms   p99 %6.2f ms   (%zu requests, %ld failed)\n", what,
                r.perSecond, r.p50, r.p99, r.total.latenciesMs.size(), r.total.failed);
    if (!r.total.firstFailure.empty()) {
        std::printf("    the first that failed got: %s\n", r.total.firstFailure.c_str());
    }
}

}  // namespace

// Measures the two floors first, then the backend with storage, each with its own server on a free
// port and the same Drive. Exits with 0 only when the backend failed no request and its stored
// counts match the acknowledged ones; failures in the floors are printed but do not change the
// status.
int main(int argc, char** argv) {
    int clients = 64;
    double seconds = 5;
    std::string database;
    // Options are read as name and value pairs: a last name without a value is ignored, and an
    // unknown name is skipped along with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--clients") {
            clients = std::stoi(argv[i + 1]);
        } else if (name == "--seconds") {
            seconds = std::stod(argv[i + 1]);
        } else if (name == "--database") {
            database = argv[i + 1];
        }
    }
    const auto folder =
        std::filesystem::temp_directory_path() / ("pellmara-bench-" + std::to_string(std::time(nullptr)));
    std::filesystem::create_directories(folder);
    // The default database lies in the temporary folder and goes with it at the end; one given by
    // the caller stays.
    if (database.empty()) {
        database = "sqlite:" + (folder / "bench.db").string();
    }
    // cpp-httplib keeps a worker on a connection while it is kept alive, so with fewer workers
    // than clients some would wait for a thread instead of being served. The 8 are spare.
    const auto threads = static_cast<std::size_t>(clients + 8);

    // The library's floor: cpp-httplib's own loop and threads, a fixed reply, no storage.
    Result floor;
    {
        httplib::Server fixed;
        // The server takes ownership of the pool returned here and deletes it.
        fixed.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        // After 1000 requests a connection is closed and its client has to connect again. The
        // router below gets the same number, so that the two floors compare.
        fixed.set_keep_alive_max_count(1000);
        fixed.set_tcp_nodelay(true);
        const auto reply = [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"success\":true,\"canShow\":true}", "application/json");
        };
        // The pattern matches every path, so the fixed reply also answers the /probe with which
        // Drive waits for the server.
        fixed.Get(".*", reply);
        fixed.Post(".*", reply);
        const int port = fixed.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { fixed.listen_after_bind(); });
        floor = Drive(port, clients, seconds);
        // listen_after_bind returns only once the server is stopped, so the stop must come before
        // the join, and both before `fixed` goes out of scope.
        fixed.stop();
        serving.join();
    }

    // The backend's own floor: its front and router, the same fixed reply.
    Result frontFloor;
    {
        Server::RequestRouter router;
        const auto reply = [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"success\":true,\"canShow\":true}", "application/json");
        };
        router.Get(".*", reply);
        router.Post(".*", reply);
        router.set_keep_alive_max_count(1000);
        Server::FrontSettings settings;
        settings.threads = threads;
        // All clients share one loopback address, so a limit per address would count them
        // together.
        settings.connectionsPerAddress = 0;
        Server::HttpFront front(settings,
                                [&](Server::FrontRequest&& request) { return router.Serve(request); });
        std::string error;
        const int port = front.Bind("127.0.0.1", 0, error);
        std::thread serving([&] { front.Run(); });
        frontFloor = Drive(port, clients, seconds);
        front.Stop();
        serving.join();
    }

    int status = 0;
    {
        // Declared before the server, which works on it by reference, so it is destroyed after the
        // server.
        auto storage = Server::OpenStorage(database, threads);
        auto before = storage->ReadStats(0);  // a database given may hold an earlier run's reports
        Server::BackendSettings settings;
        settings.threads = threads;
        settings.connectionsPerAddress = 0;  // every client comes from 127.0.0.1
        Server::BackendServer server(*storage, Server::AdminAccess("", false), settings);
        const int port = server.Bind("127.0.0.1", 0);
        std::thread serving([&] { server.Run(); });
        const auto result = Drive(port, clients, seconds);
        // The server is stopped and its thread joined before the counts are read again, so no
        // report is still on its way in.
        server.Stop();
        serving.join();

        // Tests whether the address begins with "sqlite:"; anything else is shown as PostgreSQL.
        std::printf("%d clients, %.0f s each, %s\n", clients, seconds,
                    database.rfind("sqlite:", 0) == 0 ? "SQLite" : "PostgreSQL");
        Print("pellmara-backend", result);
        Print("front floor (fixed reply, no storage)", frontFloor);
        Print("library floor (cpp-httplib's own loop)", floor);

        // Left non-const because operator[] adds a missing name with 0, so a name that was never
        // stored compares as 0. Only the growth counts: a database that went from 100 devices to
        // 164 gives 64.
        auto after = storage->ReadStats(0);
        Server::Stats stats;
        stats.devices = after.devices - before.devices;
        stats.gamesTotal = after.gamesTotal - before.gamesTotal;
        stats.adsShown["defaultBanner"] = after.adsShown["defaultBanner"] - before.adsShown["defaultBanner"];
        stats.events["PLAYING"] = after.events["PLAYING"] - before.events["PLAYING"];
        const auto& t = result.total;
        // Tested for equality, so a report stored without its client having seen the
        // acknowledgement is a mismatch just as a lost one is.
        const bool kept = stats.devices == t.devices && stats.gamesTotal == t.games &&
                          stats.adsShown["defaultBanner"] == t.shown && stats.events["PLAYING"] == t.events;
        std::printf("acknowledged: %ld devices, %ld games, %ld ads shown, %ld events, %ld queries\n",
                    t.devices, t.games, t.shown, t.events, t.queries);
        std::printf("stored:       %lld devices, %lld games, %lld ads shown, %lld events -> %s\n",
                    static_cast<long long>(stats.devices), static_cast<long long>(stats.gamesTotal),
                    static_cast<long long>(stats.adsShown["defaultBanner"]),
                    static_cast<long long>(stats.events["PLAYING"]), kept ? "nothing lost" : "MISMATCH");
        const auto figures = storage->Figures();
        std::printf(
            "database:     %lld transactions, %lld failed, %lld run again after a conflict, %lld "
            "reconnects\n",
            static_cast<long long>(figures.transactions), static_cast<long long>(figures.failedTransactions),
            static_cast<long long>(figures.conflictRetries), static_cast<long long>(figures.reconnects));
        status = kept && t.failed == 0 ? 0 : 1;
    }
    // Comes after the block above, whose end has closed the storage, so the database file is no
    // longer in use.
    std::filesystem::remove_all(folder);
    return status;
}
