// Several backends on one PostgreSQL database: started together on an empty
// database they all come up, and a restart of the database under load answers
// every request and keeps every report it acknowledged.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/BackendServer.h"
#include "server/OpenStorage.h"
#include "tests/server/BackendProcess.h"
#include "tests/server/PostgresFixture.h"
#include "tests/support/TestFiles.h"

namespace {

using ServerTest::BackendProcess;

// The request bodies in these tests are written by hand as key=value pairs joined by "&", so each
// Post has to name this type with them.
constexpr const char* FORM = "application/x-www-form-urlencoded";

// Reads the whole file in one go. A file that can't be opened gives an empty string, so a missing
// log does not disturb the failure message it is put into.
std::string Text(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An empty result means there is no server. The skip is left to the caller because GTEST_SKIP
// returns only from the function it stands in.
std::string NewDatabaseOrSkip() {
    auto& postgres = ServerTest::SharedPostgres();
    return postgres.Url().empty() ? std::string() : postgres.NewDatabase();
}

TEST(SharedDatabaseTest, FourInstancesStartedTogetherOnAnEmptyDatabaseAllServe) {
    const auto url = NewDatabaseOrSkip();
    if (url.empty()) {
        GTEST_SKIP() << "no PostgreSQL server for this test: " << ServerTest::SharedPostgres().Why();
    }
    TestSupport::TempFolder folder;
    std::vector<std::unique_ptr<BackendProcess>> instances;
    // All four are launched before any output is read, so that their startups overlap. Waiting for
    // each port here would start them one after another.
    for (int i = 0; i < 4; ++i) {
        instances.push_back(std::make_unique<BackendProcess>(
            PELLMARA_BACKEND, std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", url},
            folder.File("instance" + std::to_string(i) + ".log")));
        ASSERT_TRUE(instances.back()->Started());
    }
    std::vector<int> ports;
    // EXPECT rather than ASSERT, so that each instance that failed is reported with its own log.
    for (std::size_t i = 0; i < instances.size(); ++i) {
        ports.push_back(BackendProcess::PortOf(instances[i]->NextLine()));
        EXPECT_GT(ports.back(), 0) << "instance " << i << " did not come up: "
                                   << Text(folder.File("instance" + std::to_string(i) + ".log"));
    }
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i] <= 0) {
            continue;
        }
        httplib::Client client("127.0.0.1", ports[i]);
        // One game from a device of its own through each instance: d0 to d3, four games in all.
        const auto body = "uid=d" + std::to_string(i) + "&pkg=p&won=True&round=3";
        const auto reply = client.Post("/api/game_played_event", body, FORM);
        ASSERT_TRUE(reply) << "instance " << i;
        EXPECT_EQ(reply->status, 200) << "instance " << i << ": " << reply->body;
    }
    // Read through a storage of its own, so the total shows what reached the database, whichever
    // instance took the report.
    EXPECT_EQ(Server::OpenStorage(url, 1)->ReadStats(0).gamesTotal, 4);
}

// The backend in this process on the shared server, with many devices
// reporting while the server restarts: every request is answered 200, and
// every report answered is stored.
TEST(SharedDatabaseTest, ARestartOfTheDatabaseUnderLoadAnswersEveryRequestAndLosesNothing) {
    const auto url = NewDatabaseOrSkip();
    if (url.empty()) {
        GTEST_SKIP() << "no PostgreSQL server for this test: " << ServerTest::SharedPostgres().Why();
    }
    auto storage = Server::OpenStorage(url, 8);
    Server::BackendSettings settings;
    settings.threads = 16;
    Server::BackendServer server(*storage, Server::AdminAccess("", false), settings);
    const int port = server.Bind("127.0.0.1", 0);
    // Checked before the thread starts: leaving the test with a thread not yet joined would end
    // the whole program.
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.Run(); });

    std::atomic<bool> stop{false};
    std::atomic<long> acknowledged{0};
    std::atomic<long> answers{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::vector<std::thread> devices;
    for (int d = 0; d < 12; ++d) {
        devices.emplace_back([&, d] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // A request caught by the restart may wait this many seconds before it counts as
            // unanswered.
            client.set_read_timeout(30, 0);
            const std::string body = "uid=d" + std::to_string(d) + "&pkg=p&placement_name=defaultBanner";
            while (!stop) {
                const auto reply = client.Post("/api/ads_shown", body, FORM);
                // Failed requests count too, so waitForAnswers gets on even when no request
                // succeeds.
                ++answers;
                if (reply && reply->status == 200) {
                    ++acknowledged;
                    continue;
                }
                std::lock_guard lock(failuresMutex);
                failures.push_back(reply ? std::to_string(reply->status) + " " + reply->body
                                         : "no answer: " + httplib::to_string(reply.error()));
            }
        });
    }
    // Counts from the moment of the call: called at 230 answers with 400, it returns once there
    // are 630.
    const auto waitForAnswers = [&](long count) {
        const long until = answers + count;
        while (answers < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    waitForAnswers(200);
    EXPECT_EQ(ServerTest::SharedPostgres().Restart(), "");
    waitForAnswers(400);  // well after the restart, every pooled connection has been used again
    // The devices are joined before the server stops, or a request under way could end up among
    // the failures. After the joins the list is read without its mutex.
    stop = true;
    for (auto& device : devices) {
        device.join();
    }
    server.Stop();
    serving.join();
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
    // Equal in both directions: a smaller number would be a lost report, a larger one a report
    // stored twice.
    EXPECT_EQ(storage->ReadStats(0).adsShown["defaultBanner"], acknowledged.load());
    EXPECT_GT(storage->Figures().reconnects, 0);  // the restart did cut the pool's connections
}

// The health check asks the database itself: a database that refuses every
// connection makes it answer 503, and it answers 200 again once the database does.
TEST(SharedDatabaseTest, TheHealthCheckFollowsTheDatabase) {
    const auto url = NewDatabaseOrSkip();
    if (url.empty()) {
        GTEST_SKIP() << "no PostgreSQL server for this test: " << ServerTest::SharedPostgres().Why();
    }
    auto storage = Server::OpenStorage(url, 2);
    Server::BackendServer server(*storage, Server::AdminAccess("", false), Server::BackendSettings{});
    const int port = server.Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.Run(); });
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    // 0 stands for no answer at all, which matches neither status expected below.
    const auto health = [&] {
        const auto reply = client.Get("/healthz");
        return reply ? reply->status : 0;
    };
    EXPECT_EQ(health(), 200);

    const auto name = url.substr(url.find("@/") + 2, url.find('?') - url.find("@/") - 2);
    // Connects with the server's own URL, which must still get in while the test's database
    // refuses connections. A nontransaction needs no commit.
    const auto admin = [&](const std::string& sql) {
        pqxx::connection connection(ServerTest::SharedPostgres().Url());
        pqxx::nontransaction work(connection);
        work.exec(sql);
    };
    // New connections are refused first, since this leaves open ones alone. Cutting those first
    // would let the pool connect again in between.
    admin("ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
    admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name + "'");
    EXPECT_EQ(health(), 503);
    admin("ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
    // The same server and storage must recover by themselves, on the very next request.
    EXPECT_EQ(health(), 200);
    server.Stop();
    serving.join();
}

}  // namespace
