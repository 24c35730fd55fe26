// The program itself: its command line, the address it prints first, and a
// SIGTERM in the middle of a stream of reports that loses none it acknowledged.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "server/OpenStorage.h"
#include "tests/server/BackendProcess.h"
#include "tests/support/TestFiles.h"

namespace {

// A running pellmara-backend with its standard output read through a pipe.
struct Program : ServerTest::BackendProcess {
    // PELLMARA_BACKEND is the path of the program, set by the build.
    explicit Program(std::vector<std::string> arguments, const std::string& errorFile = "")
        : BackendProcess(PELLMARA_BACKEND, std::move(arguments), errorFile) {}
    std::string FirstLine() const { return NextLine(); }
};

std::string Text(const std::string& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each command line has to end the program by itself, with a status other than 0 and no line on
// standard output. Both reads block until the program acts, so one that started serving would show
// its address here.
TEST(BackendProgramTest, ABadCommandLineIsRefusedWithItsUsage) {
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"--listen", "localhost"},
                                               {"--listen", "127.0.0.1:99999"},
                                               {"--colour"},
                                               {"--database"},
                                               {"--database", "mysql://x", "--listen", "127.0.0.1:0"},
                                               {"--admin-token-file", "/nonexistent/token"},
                                               {"--web-root", "/nonexistent/web"},
                                               {"--cors-origin"},
                                               {"--cors-origin", "games.example.com"},
                                               {"--cors-origin", "https://games.example.com/play/"},
                                               {"--cors-origin", "*"},
                                               {"--cors-origin", "ftp://games.example.com"},
                                               {"--keep-events-days"},
                                               {"--keep-events-days", "-1"},
                                               {"--keep-events-days", "a week"},
                                               {"--keep-events-days", "36501"},
                                               {"--public-url", "games.example.com"},
                                               {"--public-url", "ftp://games.example.com"},
                                               {"--trusted-proxy", "proxy.example.com"},
                                               {"--connections-per-address", "-1"},
                                               {"--database-connections", "0"}}) {
        Program program(arguments);
        ASSERT_TRUE(program.Started());
        // Waits for a line or for the end of the output, which comes when the program exits and
        // closes its end of the pipe.
        EXPECT_EQ(program.FirstLine(), "") << arguments[0];  // nothing printed as an address
        EXPECT_NE(program.Wait(), 0) << arguments[0];
    }
}

// Like ssh with its keys: a token file others may read is refused, with the way out.
TEST(BackendProgramTest, ATokenFileOthersMayReadIsRefused) {
    TestSupport::TempFolder folder;
    const auto token = folder.File("admin.token");
    std::ofstream(token) << "s3cret-token\n";
    // Each mode lets somebody besides the owner read: 0644 the group and others, 0640 and 0660 the
    // group, 0604 others alone.
    for (const int mode : {0644, 0640, 0604, 0660}) {
        std::filesystem::permissions(token, static_cast<std::filesystem::perms>(mode));
        // A file per mode, because BackendProcess appends to the error file and an earlier round's
        // message would satisfy the check below.
        const auto errors = folder.File("errors" + std::to_string(mode));
        Program program({"--listen", "127.0.0.1:0", "--database", "sqlite:" + folder.File("backend.db"),
                         "--admin-token-file", token},
                        errors);
        if (!program.FirstLine().empty()) {
            ADD_FAILURE() << "started with a token file of mode " << std::oct << mode;
            // A program that did start would serve on, and Wait below would never return.
            program.Signal(SIGTERM);
        }
        EXPECT_EQ(program.Wait(), 1) << mode;
        // The message has to hold the very command that puts the file right, with its path.
        EXPECT_NE(Text(errors).find("chmod 600 " + token), std::string::npos) << Text(errors);
    }
    // The same file and arguments with only the mode changed, which shows that the mode alone
    // caused the refusals above.
    std::filesystem::permissions(token, static_cast<std::filesystem::perms>(0600));
    Program program({"--listen", "127.0.0.1:0", "--database", "sqlite:" + folder.File("backend.db"),
                     "--admin-token-file", token});
    // A search with rfind from position 0 can match only at the start, so 0 means "begins with".
    // The program is still running here; its destructor kills it before the folder goes, as it was
    // declared later.
    EXPECT_EQ(program.FirstLine().rfind("http://127.0.0.1:", 0), 0u);
}

TEST(BackendProgramTest, TheVersionAndTheHelpAreWrittenToStandardOutput) {
    TestSupport::TempFolder folder;
    for (const char* option : {"--version", "--help"}) {
        // Both rounds append to one error file, so the single check after the loop covers them
        // both.
        Program program({option}, folder.File("errors"));
        const auto first = program.FirstLine();
        EXPECT_EQ(program.Wait(), 0) << option;
        // Only the beginning is compared, so the rest of the line may change freely.
        EXPECT_EQ(first.rfind(std::string(option) == "--version" ? "pellmara-backend 0.1.0" : "usage: ", 0),
                  0u)
            << option << ": " << first;
    }
    EXPECT_EQ(Text(folder.File("errors")), "");
}

// One line per request on standard error: its time, method, path, status and
// duration, and never the query (it may carry ids) nor a token.
TEST(BackendProgramTest, EveryRequestIsLoggedWithoutItsQueryOrAToken) {
    TestSupport::TempFolder folder;
    const std::string token = "logged-never-token";
    std::ofstream(folder.File("token")) << token;
    // Done after the writing, as a file with mode 0400 can no longer be opened for writing by an
    // ordinary owner.
    std::filesystem::permissions(folder.File("token"), std::filesystem::perms::owner_read);
    // The second round sends the same requests with logging off. Both rounds use one database but
    // a log each, so lines of the first can't be taken for lines of the second.
    for (const bool logged : {true, false}) {
        const auto log = folder.File(logged ? "on.log" : "off.log");
        std::vector<std::string> arguments = {"--listen",           "127.0.0.1:0",
                                              "--database",         "sqlite:" + folder.File("backend.db"),
                                              "--admin-token-file", folder.File("token")};
        if (!logged) {
            arguments.push_back("--no-access-log");
        }
        Program program(arguments, log);
        const int port = ServerTest::BackendProcess::PortOf(program.FirstLine());
        ASSERT_GT(port, 0);
        httplib::Client client("127.0.0.1", port);
        // Each request tries another way for a secret to reach the log: an id in the query, the
        // token in a form body, the token in a header. The last one carries an encoded line feed,
        // which would split a log line if it were written decoded.
        ASSERT_TRUE(client.Get("/api/can_show_ads?uid=secret-device-id&pkg=p&placement_name=video"));
        ASSERT_TRUE(client.Post("/login", "token=" + token, "application/x-www-form-urlencoded"));
        ASSERT_TRUE(client.Get("/api/stats", {{"Authorization", "Bearer " + token}}));
        ASSERT_TRUE(client.Get("/line%0Abreak"));
        program.Signal(SIGTERM);
        // The log is read only after the program has exited, so no line can still be on its way.
        EXPECT_EQ(program.Wait(), 0);
        const auto text = Text(log);
        EXPECT_EQ(text.find("secret-device-id"), std::string::npos) << text;
        EXPECT_EQ(text.find(token), std::string::npos) << text;
        std::vector<std::string> lines;
        // Splits the log at line feeds. For a last line without one, end is npos: substr then
        // takes all that is left, and start moves to the end of the text, which ends the loop.
        for (std::size_t start = 0; start < text.size();) {
            const auto end = text.find('\n', start);
            const auto line = text.substr(start, end - start);
            // The whole line must match, so a query, a space in the path or an extra field would
            // drop it from the list. Other lines the program writes to standard error are passed
            // over in the same way.
            if (std::regex_match(
                    line,
                    std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \S+ \S+ \d{3} \d+\.\d{3}ms)"))) {
                // Keeps what lies between the first and the last space, leaving out the time and
                // the duration, which differ from run to run: "TIME GET /api/stats 200 0.215ms"
                // becomes "GET /api/stats 200".
                lines.push_back(line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1));
            }
            start = end == std::string::npos ? text.size() : end + 1;
        }
        // The order is fixed because one client sends the requests one after another, each waiting
        // for its reply.
        const std::vector<std::string> expected = {"GET /api/can_show_ads 200", "POST /login 303",
                                                   "GET /api/stats 200", "GET /line%0Abreak 404"};
        EXPECT_EQ(lines, logged ? expected : std::vector<std::string>{}) << text;
    }
}

// Sixteen threads report games without pause, the program gets SIGTERM under that load, and the
// database is then counted from outside. Every report answered with success must be in it, so the
// count may exceed the acknowledged number but never fall below it.
TEST(BackendProgramTest, SigtermLosesNoAcknowledgedReport) {
    TestSupport::TempFolder folder;
    const std::string database = "sqlite:" + folder.File("backend.db");
    Program program({"--listen", "127.0.0.1:0", "--database", database});
    ASSERT_TRUE(program.Started());
    const std::string address = program.FirstLine();
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    const int port = std::stoi(address.substr(address.rfind(':') + 1));

    // Both are atomic because the device threads and the test's own thread use them at the same
    // time.
    std::atomic<long> acknowledged{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> devices;
    for (int d = 0; d < 16; ++d) {
        // The number d is copied, as the loop changes it while the threads run. Each thread has a
        // client of its own, so the 16 requests really overlap.
        devices.emplace_back([&, d] {
            httplib::Client client("127.0.0.1", port);
            const std::string body = "uid=d" + std::to_string(d) + "&pkg=p&won=True&round=3";
            while (!stop) {
                auto result =
                    client.Post("/api/game_played_event", body, "application/x-www-form-urlencoded");
                if (!result) {
                    return;  // the server has gone
                }
                // Counted only once the whole reply is here, so a report whose reply was lost is
                // never taken for an acknowledged one.
                if (result->status == 200 && result->body.find("\"success\":true") != std::string::npos) {
                    ++acknowledged;
                }
            }
        });
    }
    // Sends the signal only when reports are flowing, so that it falls among requests in progress.
    while (acknowledged < 200) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
    // A thread normally leaves when its request fails; the flag ends the loop for one that is
    // between two requests.
    stop = true;
    for (auto& device : devices) {
        device.join();
    }
    // Opened after the program has exited and the threads have been joined, so neither number can
    // still change.
    const auto stored = Server::OpenStorage(database, 1)->ReadStats(0).gamesTotal;
    EXPECT_GE(stored, acknowledged.load());
    // Each thread has one request open at a time, hence 16. With 230 acknowledged, the database
    // may hold 230 to 246.
    EXPECT_LE(stored, acknowledged.load() + 16);  // at most the requests in flight, committed but unanswered
}

TEST(BackendProgramTest, TheWebRootGivenIsServedAtPlay) {
    TestSupport::TempFolder folder;
    std::filesystem::create_directories(folder.File("web"));
    std::ofstream(folder.File("web/index.html")) << "<!DOCTYPE html><title>Pellmara</title>";
    // The origin is given with capitals and a closing slash, while the request below sends it in
    // lower case without one, as browsers do. The two have to be treated as the same origin.
    Program program({"--listen", "127.0.0.1:0", "--database", "sqlite:" + folder.File("backend.db"),
                     "--web-root", folder.File("web"), "--cors-origin", "https://Games.Example.com/"});
    ASSERT_TRUE(program.Started());
    const std::string address = program.FirstLine();
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    httplib::Client client("127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1)));
    const auto page = client.Get("/play/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<!DOCTYPE html><title>Pellmara</title>");
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const auto config = client.Get("/config.json", {{"Origin", "https://games.example.com"}});
    ASSERT_TRUE(config);
    // The reply must name the origin in the browser's form, because browsers compare this header
    // with their own origin character by character.
    EXPECT_EQ(config->get_header_value("Access-Control-Allow-Origin"), "https://games.example.com");
}

// The whole system on one machine: the real game, headless and autoplayed,
// talks to the real backend through its configuration document, and the
// figures the dashboard shows count what was played.
TEST(BackendProgramTest, TheRealGamePlaysThreeGamesAgainstItAndTheFiguresCountThem) {
    TestSupport::TempFolder folder;
    Program backend({"--listen", "127.0.0.1:0", "--database", "sqlite:" + folder.File("backend.db"),
                     "--public-dashboard"});
    ASSERT_TRUE(backend.Started());
    std::string address = backend.FirstLine();
    // The paths are appended with a slash of their own, so one left here would give
    // "//config.json".
    while (!address.empty() && (address.back() == '\n' || address.back() == '/')) {
        address.pop_back();
    }
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    const int port = std::stoi(address.substr(address.rfind(':') + 1));

    // Without a session bus: the game leaves no reminder timers on a developer's desktop.
    const std::string game = std::string("env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR '") +
                             PELLMARA_PROGRAM + "' --headless --autoplay --games 3 --seed 5" +
                             " --data-dir '" + folder.File("game") + "' --remote-config " + address +
                             "/config.json --collector " + address + "/collect --probe " + address + "/probe";
    std::system(("mkdir -p '" + folder.File("game") + "'").c_str());
    // Blocks until the game has ended, so its three games are over before the figures are read.
    // Any exit status but 0 stops the test here.
    ASSERT_EQ(std::system(game.c_str()), 0) << game;

    httplib::Client client("127.0.0.1", port);
    // No token goes with this request; the backend was started with --public-dashboard.
    const auto reply = client.Get("/api/stats");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200) << reply->body;
    const auto stats = nlohmann::json::parse(reply->body);
    // The database is new and this game is its only client, so the counts can be exact.
    EXPECT_EQ(stats["devices"], 1) << reply->body;
    EXPECT_EQ(stats["games"]["total"], 3) << reply->body;
    EXPECT_EQ(stats["games"]["by_length"]["5"], 3) << reply->body;
    // How many games are won is left to the play, so only the possible range of 0 to 3 is checked.
    const int won = stats["games"]["won"];
    EXPECT_GE(won, 0);
    EXPECT_LE(won, 3);
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);

    // The game's lines name its device, version and launch: the figures follow them.
    const auto metrics = client.Get("/api/metrics?range=24h");
    ASSERT_TRUE(metrics);
    ASSERT_EQ(metrics->status, 200) << metrics->body;
    const auto figures = nlohmann::json::parse(metrics->body);
    EXPECT_EQ(figures["totals"]["active_devices"], 1) << metrics->body;
    EXPECT_EQ(figures["totals"]["new_devices"], 1) << metrics->body;
    EXPECT_EQ(figures["games"]["total"], 3) << metrics->body;
    EXPECT_EQ(figures["sessions"]["total"], 1) << metrics->body;  // one launch
    // Must hold before begin() is used below, since an empty object has no first entry to read.
    ASSERT_EQ(figures["versions"].size(), 1u) << metrics->body;
    const auto& version = figures["versions"].begin().value();
    EXPECT_NE(figures["versions"].begin().key(), "unknown");
    EXPECT_EQ(version["devices"], 1);
    EXPECT_EQ(version["games"], 3);
    // The number of events depends on what the game chooses to report, so it only has to be above
    // 0.
    EXPECT_GT(version["events"].get<int>(), 0);
}

}  // namespace

namespace {

// A port free now, for a program that cannot pick its own.
int FreePort() {
    // The port in the zeroed address is 0, which tells bind to pick a free one, and getsockname
    // then reads back which it was. Closing the socket gives the port up again, so the caller
    // should use it soon. Gives -1 when either call fails.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return -1;
    }
    close(fd);
    // The port is stored in network byte order and has to be turned into the machine's own.
    return ntohs(address.sin_port);
}

// Changes the first match only, and returns the text as it was when there is none.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    // Goes on one character after each match, so overlapping matches count as well: "aa" is found
    // twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

// The deployment docs/DEPLOYING.md recommends: the backend behind nginx with
// docs/nginx/pellmara-backend.conf as it is (only its ports changed to free
// ones, and nginx's own files in a scratch folder), and the real game playing
// through nginx alone.
TEST(BackendProgramTest, TheRealGamePlaysThroughTheNginxConfigurationOfTheDocs) {
    const std::string nginx = "/usr/sbin/nginx";
    if (!std::filesystem::exists(nginx)) {
        GTEST_SKIP() << "nginx is not installed (tools/setup.sh installs it)";
    }
    TestSupport::TempFolder folder;
    // Chosen before the backend starts, because the backend needs nginx's address for
    // --public-url, while nginx's configuration needs the backend's port. The backend can pick its
    // own port and print it, which breaks the circle.
    const int proxyPort = FreePort();
    ASSERT_GT(proxyPort, 0);
    const auto proxy = "http://127.0.0.1:" + std::to_string(proxyPort);
    Program backend({"--listen", "127.0.0.1:0", "--database", "sqlite:" + folder.File("backend.db"),
                     "--public-dashboard", "--public-url", proxy, "--trusted-proxy", "127.0.0.1"},
                    folder.File("backend.log"));
    const int backendPort = ServerTest::BackendProcess::PortOf(backend.FirstLine());
    ASSERT_GT(backendPort, 0);

    auto site = Text(std::string(PELLMARA_SOURCE_DIR) + "/docs/nginx/pellmara-backend.conf");
    // Replaced says nothing when it finds no match, so a changed line in the document would leave
    // nginx pointing at port 8650. This check makes that visible.
    ASSERT_NE(site.find("server 127.0.0.1:8650;"), std::string::npos);
    site = Replaced(site, "server 127.0.0.1:8650;", "server 127.0.0.1:" + std::to_string(backendPort) + ";");
    site = Replaced(site, "    listen 80;", "    listen 127.0.0.1:" + std::to_string(proxyPort) + ";");
    // The IPv6 line is dropped, not moved, so nginx listens on the one loopback port alone.
    site = Replaced(site, "    listen [::]:80;\n", "");
    std::ofstream(folder.File("site.conf")) << site;
    // With "daemon off" nginx stays in the process that was spawned. Otherwise that process would
    // exit at once, and Signal and Wait would miss the real server.
    std::string main = "daemon off;\nworker_processes 1;\npid " + folder.File("nginx.pid") + ";\nerror_log " +
                       folder.File("error.log") + " notice;\n";
    // Started as root, nginx would otherwise run its workers under an unprivileged user. For other
    // users the directive has no effect, so it is left out.
    if (geteuid() == 0) {
        main += "user root;\n";  // its workers write their temporary files in this folder
    }
    main += "events { worker_connections 1024; }\nhttp {\n  access_log " + folder.File("access.log") + ";\n";
    // The built-in places for these folders usually belong to the system, and an ordinary user's
    // nginx could not create them.
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
        main += std::string("  ") + kind + "_temp_path " + folder.File(kind) + ";\n";
    }
    main += "  include " + folder.File("site.conf") + ";\n}\n";
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // nginx starts.
    std::ofstream(folder.File("nginx.conf")) << main;
    // The -e option covers messages from before the configuration is read; without it nginx would
    // first try its built-in log path.
    ServerTest::BackendProcess proxyServer(
        nginx, {"-p", folder.Path(), "-c", folder.File("nginx.conf"), "-e", folder.File("error.log")},
        folder.File("nginx.out"));
    ASSERT_TRUE(proxyServer.Started());
    httplib::Client client("127.0.0.1", proxyPort);
    // Up to 200 tries 25 ms apart, about five seconds of waiting. Any reply ends the loop, even an
    // error page from nginx; the checks below look at the content.
    for (int attempt = 0; attempt < 200 && !client.Get("/probe"); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    const auto document = client.Get("/config.json");
    ASSERT_TRUE(document) << Text(folder.File("error.log"));
    // The document has to give nginx's address, taken from --public-url. With the backend's own
    // port in it, the game would go around the proxy.
    EXPECT_NE(document->body.find(proxy + "/api/"), std::string::npos) << document->body;

    const std::string game = std::string("'") + PELLMARA_PROGRAM +
                             "' --headless --autoplay --games 3 --seed 5 --data-dir '" + folder.File("game") +
                             "' --remote-config " + proxy + "/config.json --collector " + proxy +
                             "/collect --probe " + proxy + "/probe";
    std::filesystem::create_directories(folder.File("game"));
    ASSERT_EQ(std::system(game.c_str()), 0) << game;

    const auto reply = client.Get("/api/stats");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200) << reply->body;
    const auto stats = nlohmann::json::parse(reply->body);
    EXPECT_EQ(stats["devices"], 1) << reply->body;
    EXPECT_EQ(stats["games"]["total"], 3) << reply->body;
    EXPECT_GT(stats["events"].size(), 0u) << reply->body;  // the collector's batches came through too
    // SIGQUIT asks nginx to finish open requests before it exits, where SIGTERM would cut them
    // off. The access log is therefore complete when Wait returns.
    proxyServer.Signal(SIGQUIT);
    EXPECT_EQ(proxyServer.Wait(), 0);
    const auto passed = Text(folder.File("access.log"));
    // One report per game, exactly three: a fourth would mean one was sent twice. The quote after
    // HTTP/1.1 closes the request in nginx's log format, and the status follows it.
    EXPECT_EQ(Count(passed, "POST /api/game_played_event HTTP/1.1\" 200"), 3) << passed;
    // How many batches the events are sent in is not fixed, so one that arrived is enough.
    EXPECT_GE(Count(passed, "POST /collect HTTP/1.1\" 200"), 1) << passed;
}
