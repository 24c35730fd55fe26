// The program against local servers: a backend that answers as it should, and
// backends that fail in every way a network can, while headless autoplayed
// games run through them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TestFiles.h"

namespace {

using ProgramRun = TestSupport::CommandRun;

// The program path is put in single quotes for the shell, but `arguments` is appended as it
// stands, so a caller must quote its own paths and addresses.
ProgramRun RunProgram(const std::string& arguments) {
    return TestSupport::RunCommand("'" + std::string(PELLMARA_PROGRAM) + "' " + arguments, 170);
}

// Parsing runs with exceptions off, so a malformed line becomes a discarded value in the list
// instead of throwing here. It isn't dropped: a later `value()` call on it throws, because only
// objects support that call. A file that can't be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        }
    }
    return lines;
}

// The lines of `text`, sorted.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A closing newline adds no empty entry: "a\nb\n" gives two lines, not three.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Sorting lets two texts be compared whatever order their lines came in. Duplicates stay, so a
    // line delivered twice still makes the comparison fail.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Gives an empty string when the file is missing or empty, so a caller that needs content has to
// check for it.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* PROBE_PAGE =
    "<html itemscope itemtype=\"http://schema.org/WebPage\" "
    "lang=\"en\"><head><title>probe</title></head></html>";

// What a backend was asked: each request's path and its fields.
struct Request {
    std::string path;
    // One value is kept for each name.
    std::map<std::string, std::string> fields;
};

// The configuration document, the probe page and the collector, with the
// backend's addresses pointing at `backendBase`.
class ServiceServer {
public:
    explicit ServiceServer(std::string backendBase) {
        auto& routes = mServer.Routes();
        // `backendBase` is captured by value because the handler runs long after the constructor's
        // parameter is gone.
        routes.Get("/config", [backendBase](const httplib::Request&, httplib::Response& response) {
            const nlohmann::json serverData = {
                {"base_url", backendBase},           {"send_user_data", "user"},
                {"update_user_data", "user/name"},   {"ads_shown", "ads/shown"},
                {"ads_clicked", "ads/clicked"},      {"can_show_ads", "ads/can-show"},
                {"game_played_event", "game/played"}};
            const nlohmann::json document = {{"show_ads", true},
                                             {"gameid_android", "9929734"},
                                             {"gameid_apple", ""},
                                             {"sever_data", serverData.dump()}};
            response.set_content(document.dump(), "application/json");
        });
        routes.Get("/probe", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(PROBE_PAGE, "text/html");
        });
        routes.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            // The server may run handlers on its own threads while the test thread reads, so both
            // sides take the lock. Bodies are joined with nothing between them; they split back
            // into lines only if each body ends with a newline.
            std::lock_guard lock(mMutex);
            mCollected += request.body;
            response.status = 204;
        });
        mServer.Start();
    }

    // Every line the collector took, in the order it came.
    std::string Collected() {
        std::lock_guard lock(mMutex);
        return mCollected;
    }

    // The options that point a run at this server, each address quoted for the shell. The
    // backend's address is not among them: it reaches the program only through the document served
    // at /config.
    std::string Arguments() const {
        return "--remote-config '" + mServer.Url("/config") + "' --probe '" + mServer.Url("/probe") +
               "' --collector '" + mServer.Url("/collect") + "'";
    }

private:
    TestSupport::LocalServer mServer;
    std::mutex mMutex;
    std::string mCollected;
};

// A backend that answers every message as it should: success, and canShow true.
class GoodBackend {
public:
    GoodBackend() {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Request seen{request.path, {}};
            // The library puts query parameters and URL-encoded form fields alike into `params`,
            // so GET and POST messages are recorded the same way. If a name is repeated, the last
            // value wins.
            for (const auto& [key, value] : request.params) {
                seen.fields[key] = value;
            }
            {
                // The request is stored before the reply is built, so a message the program got an
                // answer to is already in the list.
                std::lock_guard lock(mMutex);
                mRequests.push_back(seen);
            }
            nlohmann::json reply = {{"success", true}};
            if (request.path == "/ads/can-show") {
                reply["canShow"] = true;
            }
            response.set_content(reply.dump(), "application/json");
        };
        // The pattern matches every path, so a message sent to an unexpected address is still
        // answered and recorded, and can be found under the path it used.
        mServer.Routes().Post(R"(/.*)", handler);
        mServer.Routes().Get(R"(/.*)", handler);
        mServer.Start();
    }
    std::string Base() const { return mServer.Url("/"); }
    std::vector<Request> Requests() {
        std::lock_guard lock(mMutex);
        return mRequests;
    }
    // Matches the whole path, leading slash included, and keeps the order of arrival, which the
    // comparison of played games relies on. It walks the copy that `Requests()` returns, so the
    // lock isn't held during the search.
    std::vector<Request> To(const std::string& path) {
        std::vector<Request> found;
        for (const Request& request : Requests()) {
            if (request.path == path) {
                found.push_back(request);
            }
        }
        return found;
    }

private:
    TestSupport::LocalServer mServer;
    std::mutex mMutex;
    std::vector<Request> mRequests;
};

// Expects `params` to be a list of [name, value] pairs. A line named "PLAYING" with params
// [["event", "START_NEW_ROUND"]] adds one to the count for that name and event. Lines with another
// name are skipped before `params` is touched, so they need not have it; a matching line must,
// since indexing a constant object by a missing key is undefined.
int CountEvents(const std::vector<nlohmann::json>& lines, const std::string& name, const std::string& event) {
    int count = 0;
    for (const auto& line : lines) {
        if (line.value("name", "") != name) {
            continue;
        }
        for (const auto& parameter : line["params"]) {
            if (parameter[0] == "event" && parameter[1] == event) {
                ++count;
            }
        }
    }
    return count;
}

TEST(ServicesProgramTest, AGoodBackendHearsTheDeviceOnceEveryRoundEndAndEveryGameAndItsAdvertisements) {
    GoodBackend backend;
    ServiceServer services(backend.Base());
    TestSupport::TempFolder data;
    const std::string record = data / "games.jsonl";
    const ProgramRun run = RunProgram("--headless --autoplay --games 3 --seed 5 --data-dir '" + data.Path() +
                                      "' --record '" + record + "' " + services.Arguments());
    ASSERT_EQ(run.status, 0) << run.output;

    const auto devices = backend.To("/user");
    // Exactly one message for a run of three games, so the device is not reported again for each
    // game. The assertion stops the test here because the checks below index the first element.
    ASSERT_EQ(devices.size(), 1u);
    for (const char* field : {"uid", "pkg", "plateform", "install_mode", "device_type", "language",
                              "is_mobile", "screen_dimensions", "screen_dpi"}) {
        EXPECT_EQ(devices[0].fields.count(field), 1u) << field;
    }
    EXPECT_EQ(devices[0].fields.at("pkg"), "com.lorvane.pellmara");
    // Booleans travel as the words "True" and "False", so they are compared as text.
    EXPECT_EQ(devices[0].fields.at("is_mobile"), "False");

    // The record says how each game ended: the backend hears the same.
    std::vector<std::pair<std::string, std::string>> expectedGames;
    int roundEnds = 0;
    for (const auto& line : ReadLines(record)) {
        if (line.value("event", "") == "round_end") {
            ++roundEnds;
        }
        if (line.value("event", "") == "game_end") {
            // The first entry of the ranking is taken as the winner. A ranking that starts with
            // "BottomSeatIndex" after 4 rounds becomes the pair ("True", "4"), the same text form
            // the backend receives.
            const bool won = line["ranking"][0] == "BottomSeatIndex";
            expectedGames.emplace_back(won ? "True" : "False", std::to_string(line["rounds"].get<int>()));
        }
    }
    std::vector<std::pair<std::string, std::string>> reported;
    for (const Request& game : backend.To("/game/played")) {
        // `at` throws when a field is absent, so a report without its result or round count fails
        // the test.
        reported.emplace_back(game.fields.at("won"), game.fields.at("round"));
    }
    ASSERT_EQ(expectedGames.size(), 3u) << run.output;
    // Compares the pairs in order, so a missing, repeated or swapped report fails as well as a
    // wrong value.
    EXPECT_EQ(reported, expectedGames);

    const auto asks = backend.To("/ads/can-show");
    // One question for each round end, counted over all three games.
    EXPECT_EQ(static_cast<int>(asks.size()), roundEnds);
    for (const Request& ask : asks) {
        EXPECT_EQ(ask.fields.at("placement_name"), "scoreboardInterstitial");
    }
    // Every round end allowed one, autoplay closed each as soon as it could,
    // and each start was reported as shown.
    const auto analytics = ReadLines(data / "analytics.jsonl");
    const int shows = CountEvents(analytics, "QuarnelAds", "OnQuarnelAdsDidStart");
    // Without this, the equalities below would also hold if no advertisement had started at all,
    // as 0 equals 0.
    EXPECT_GE(shows, 1);
    // Closed by autoplay as soon as the close button showed: skipped, not ended by the time limit.
    int skipped = 0;
    for (const auto& line : analytics) {
        // Reads by position: the event must be the first parameter and the result the third.
        // `CountEvents` instead finds the event at any position.
        if (line.value("name", "") == "QuarnelAds" && line["params"][0][1] == "OnQuarnelAdsDidFinish") {
            EXPECT_EQ(line["params"][2], nlohmann::json::array({"result", "Skipped"})) << line;
            ++skipped;
        }
    }
    EXPECT_EQ(skipped, shows);
    EXPECT_EQ(static_cast<int>(backend.To("/ads/shown").size()), shows);
}

TEST(ServicesProgramTest, WhenTheProgramQuitsTheCollectorHasEveryLineItLogged) {
    GoodBackend backend;
    ServiceServer services(backend.Base());
    TestSupport::TempFolder data;
    const ProgramRun run = RunProgram("--headless --autoplay --games 1 --seed 5 --data-dir '" + data.Path() +
                                      "' " + services.Arguments());
    ASSERT_EQ(run.status, 0) << run.output;
    // Both logs go to the one collector, where their lines can mix, so they are joined here and
    // compared as sorted lines.
    const std::string logged = FileText(data / "analytics.jsonl") + FileText(data / "crash.jsonl");
    // Keeps the comparison from passing on two empty or nearly empty texts.
    ASSERT_GT(SortedLines(logged).size(), 20u);
    EXPECT_EQ(SortedLines(services.Collected()), SortedLines(logged));
}

// Online, on a development host: what reaches the collector, events and crash
// lines alike, carries its id, this device, this version and this launch, and
// the test device's mark.
TEST(ServicesProgramTest, ADevelopmentHostsCollectedLinesCarryTheStampAndTheTestMark) {
    ServiceServer services(TestSupport::RefusedUrl("/"));  // every backend message fails: crash lines
    TestSupport::TempFolder data;
    const ProgramRun run = RunProgram("--headless --autoplay --games 1 --seed 5 --dev --data-dir '" +
                                      data.Path() + "' " + services.Arguments());
    ASSERT_EQ(run.status, 0) << run.output;
    std::string device = FileText(data / "device-id");
    // Cuts trailing newlines: "abc\n" becomes "abc". If the text has nothing but newlines, the
    // search gives `npos`, adding 1 wraps to 0, and the whole text is erased.
    device.erase(device.find_last_not_of('\n') + 1);
    const std::string version = RunProgram("--version").output;  // "Pellmara 0.1.0"

    std::map<std::string, int> kinds;
    std::set<std::string> ids;
    std::set<std::string> sessions;
    const auto collected = SortedLines(services.Collected());
    for (const std::string& text : collected) {
        // Parsing throws here, unlike in `ReadLines`, so a single malformed collected line fails
        // the test.
        const auto line = nlohmann::json::parse(text);
        // A line with a name counts as an event; any other is counted under its own kind. Both
        // sorts must turn up below, or the stamp would have been checked on only one of them.
        ++kinds[line.contains("name") ? "event" : line.value("kind", "?")];
        ids.insert(line.value("id", ""));
        sessions.insert(line.value("session", ""));
        EXPECT_EQ(line.value("device", ""), device) << text;
        // The version output keeps its final newline, so one is added to the text built from the
        // line.
        EXPECT_EQ("Pellmara " + line.value("version", "") + "\n", version) << text;
        EXPECT_EQ(line.value("test", false), true) << text;
    }
    EXPECT_GT(kinds["event"], 0);
    EXPECT_GT(kinds["log"], 0);
    // A set drops repeats, so equal sizes mean that no two lines share an id. A single line
    // without an id would still pass this, which is why the empty id is ruled out next.
    EXPECT_EQ(ids.size(), collected.size());
    EXPECT_EQ(ids.count(""), 0u);
    // One launch must give one session. Stopping here also protects the dereference of `begin()`
    // below.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions.begin()->size(), 32u);
}

// A backend that answers every request the same wrong way.
class FaultyBackend {
public:
    FaultyBackend(int status, std::string body, std::string contentType) {
        // Captures copies of the status, body and type, which must outlive the constructor's
        // parameters.
        auto handler = [=](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, contentType);
        };
        mServer.Routes().Post(R"(/.*)", handler);
        mServer.Routes().Get(R"(/.*)", handler);
        mServer.Start();
    }
    std::string Base() const { return mServer.Url("/"); }

private:
    TestSupport::LocalServer mServer;
};

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ServicesProgramTest, EveryFaultOfTheBackendLeavesTheGamesWhole) {
    TestSupport::SilentServer silent;
    FaultyBackend notFound(404, "Not Found", "text/plain");
    // The body claims success, so a program that read it without looking at the status would take
    // the failure for a good answer.
    FaultyBackend serverError(500, R"({"success":true})", "application/json");
    FaultyBackend html(200, "<!doctype html><html><body>Welcome</body></html>", "text/html");
    FaultyBackend malformed(200, R"({"success":true,"canShow":tru)", "application/json");
    // Leading spaces are legal in JSON, so this body is well formed and grants the advertisement
    // after 10,485,760 blanks. Its size is the only thing that sets it apart from a good answer.
    FaultyBackend huge(200, std::string(10 * 1024 * 1024, ' ') + R"({"success":true,"canShow":true})",
                       "application/json");
    const struct {
        const char* name;
        std::string base;
        double bound;  // seconds of real time for the whole run
    } cases[] = {
        {"refuses", TestSupport::RefusedUrl("/"), 60.0},
        // Every request waits out its 15 s bound, and the game clock waits with it.
        {"never answers", silent.Url("/"), 150.0},
        {"404", notFound.Base(), 60.0},
        {"500", serverError.Base(), 60.0},
        {"HTML with 200", html.Base(), 60.0},
        {"malformed JSON", malformed.Base(), 60.0},
        {"10 MB body", huge.Base(), 60.0},
    };
    struct Outcome {
        ProgramRun run;
        std::string crash;
        std::vector<nlohmann::json> analytics;
    };
    // The runs wait on the network most of the time: all at once.
    std::vector<std::unique_ptr<ServiceServer>> servers;
    std::vector<std::unique_ptr<TestSupport::TempFolder>> folders;
    // Declared after the servers and folders so that it is destroyed first. A future from
    // `std::async` waits for its task when destroyed, so no run outlives its server or folder,
    // even if the test leaves early.
    std::vector<std::future<Outcome>> outcomes;
    for (const auto& c : cases) {
        servers.push_back(std::make_unique<ServiceServer>(c.base));
        folders.push_back(std::make_unique<TestSupport::TempFolder>());
        const std::string arguments = "--headless --autoplay --games 1 --seed 3 --data-dir '" +
                                      folders.back()->Path() + "' " + servers.back()->Arguments();
        const std::string folder = folders.back()->Path();
        // The launch policy is explicit because the default one may defer a task until `get()`,
        // which would run the cases one after another. The strings are captured by value since
        // they go out of scope at the end of each loop pass.
        outcomes.push_back(std::async(std::launch::async, [arguments, folder] {
            // The program has to finish before its logs are read, so the run comes first.
            Outcome outcome{RunProgram(arguments), {}, {}};
            std::ifstream crash(folder + "/crash.jsonl");
            std::stringstream text;
            text << crash.rdbuf();
            outcome.crash = text.str();
            outcome.analytics = ReadLines(folder + "/analytics.jsonl");
            return outcome;
        }));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Outcome outcome = outcomes[i].get();
        EXPECT_EQ(outcome.run.status, 0) << outcome.run.output;
        EXPECT_LT(outcome.run.seconds, cases[i].bound);
        // No faulty answer may count as permission, including the 500 and the 10 MB body that both
        // say success.
        EXPECT_EQ(CountEvents(outcome.analytics, "QuarnelAds", "OnQuarnelAdsDidStart"), 0);
        // A second round must start, so the game went on past a round end, where the program asks
        // about advertisements.
        EXPECT_GE(CountEvents(outcome.analytics, "PLAYING", "START_NEW_ROUND"), 2);
        // In the raw string, \n is a backslash and an n, the way JSON writes a newline, because
        // the crash log is searched as plain text without being parsed.
        EXPECT_TRUE(Holds(outcome.crash, R"("text":"Error on SendUserDetailsToServer\n)")) << outcome.crash;
        EXPECT_TRUE(Holds(outcome.crash, R"("text":"Error on CanShowAd\n)")) << outcome.crash;
    }
}

}  // namespace
