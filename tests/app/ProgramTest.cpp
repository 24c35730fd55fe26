// The program as a player or a script starts it: its options, and a headless
// autoplayed run whose hand history is replayed against the rules.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/CenterBunchCardMap.h"
#include "rules/RobotCardLogic.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFiles.h"

namespace {

using Playing::Card;
using Playing::CardsExtension;
using Playing::RobotCardLogic;
using Playing::StandardTable;

using ProgramRun = TestSupport::CommandRun;
using TestSupport::RunCommand;

// Runs the program with `arguments` (already quoted where needed).
ProgramRun RunProgram(const std::string& arguments, int timeoutSeconds = 120) {
    return RunCommand(std::string("'") + PELLMARA_PROGRAM + "' " + arguments, timeoutSeconds);
}

TEST(ProgramTest, VersionHelpAndBadOptions) {
    const ProgramRun version = RunProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("Pellmara ", 0), 0u) << version.output;

    const ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--headless", "--autoplay", "--games", "--seed", "--record", "--screenshot", "--remote-config",
          "PELLMARA_REMOTE_CONFIG", "--collector", "--probe", "--robot-level easy|normal|hard",
          "--autoplay-level easy|normal|hard", "--speed slow|medium|fast", "--save-autoplay"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    // The keys that play without a mouse.
    for (const char* key : {"Tab, Shift+Tab", "arrow keys", "Enter, Space", "\n  P ", "Ctrl+Z", "Escape",
                            "Ctrl+A", "F11", "Ctrl+Q"}) {
        EXPECT_NE(help.output.find(key), std::string::npos) << key;
    }

    const struct {
        const char* arguments;
        const char* complaint;
    } refused[] = {
        {"--bogus", "--bogus"},
        {"--games", "--games"},
        {"--games many", "many"},
        {"--remote-config", "--remote-config"},
        {"--size 12", "12"},
        {"--headless --games 2", "--autoplay"},  // would wait for ever for the player
        {"--robot-level extreme", "'extreme'"},
        {"--robot-level", "--robot-level"},
        {"--autoplay --autoplay-level 2", "easy, normal or hard"},
        {"--autoplay-level hard", "--autoplay"},                              // nobody to play at that level
        {"--headless --screenshot shot.png", "a screenshot needs a window"},  // nothing is drawn headless
        {"--speed warp", "slow, medium or fast"},
        {"--speed", "--speed"},
        {"--save-autoplay", "--autoplay"},  // the player's game is always saved
    };
    for (const auto& bad : refused) {
        const ProgramRun run = RunProgram(bad.arguments);
        EXPECT_EQ(run.status, 2) << bad.arguments;
        EXPECT_NE(run.output.find(bad.complaint), std::string::npos) << bad.arguments << ": " << run.output;
    }
}

// Replays a hand history: every deal is the whole deck, every play comes from
// the seat's hand and is accepted by the table, the seats act in turn, a pass
// happens only when nothing fits, and the scores follow from what was left.
class HistoryReplay {
public:
    void Read(const nlohmann::json& event) {
        const std::string kind = event.at("event");
        if (kind == "deal") {
            Deal(event);
        } else if (kind == "play") {
            Play(event);
        } else if (kind == "pass") {
            Pass(event);
        } else if (kind == "round_end") {
            RoundEnd(event);
        } else if (kind == "game_end") {
            GameEnd(event);
        } else if (kind == "scene") {
            Scene(event);
        } else {
            ADD_FAILURE() << "unknown event " << event;
        }
    }
    int games = 0;
    int rounds = 0;
    // The scenes in the order they finished loading, with the games finished before each.
    std::vector<std::pair<std::string, int>> scenes;

private:
    static constexpr std::array<const char*, 4> SEATS = {"BottomSeatIndex", "LeftSeatIndex", "TopSeatIndex",
                                                         "RightSeatIndex"};
    static std::string NextSeat(const std::string& seat) {
        const auto at = std::find(SEATS.begin(), SEATS.end(), seat);
        return SEATS[static_cast<std::size_t>(at - SEATS.begin() + 1) % SEATS.size()];
    }

    void Scene(const nlohmann::json& event) {
        EXPECT_EQ(roundInGame, 0) << "a scene changed inside a game: " << event;
        scenes.emplace_back(event.at("name").get<std::string>(), games);
    }

    void Deal(const nlohmann::json& event) {
        ASSERT_EQ(event.at("round").get<int>(), roundInGame + 1);
        table = std::make_unique<StandardTable<Card>>();
        hands.clear();
        std::set<std::string> deck;
        for (const char* seat : SEATS) {
            for (const std::string id : event.at("hands").at(seat)) {
                hands[seat].push_back(Card::FromString(id));
                deck.insert(id);
            }
            EXPECT_EQ(hands[seat].size(), 13u) << seat;
        }
        EXPECT_EQ(deck.size(), 52u);
        toAct.clear();
        opening = true;
    }

    void CheckTurn(const nlohmann::json& event) {
        const std::string seat = event.at("seat");
        ASSERT_EQ(event.at("round").get<int>(), roundInGame + 1);
        if (!toAct.empty()) {
            EXPECT_EQ(seat, toAct) << event;
        }
        toAct = NextSeat(seat);
    }

    void Play(const nlohmann::json& event) {
        CheckTurn(event);
        const Card card = Card::FromString(event.at("card").get<std::string>());
        auto& hand = hands[event.at("seat")];
        const auto held = std::find(hand.begin(), hand.end(), card);
        ASSERT_NE(held, hand.end()) << event;
        if (opening) {
            EXPECT_EQ(card.ToString(), "H-7");
        }
        EXPECT_NE(RobotCardLogic::IsMatchWithAnyCard(&table->map, card), nullptr) << event;
        table->Pile(card.Suit).Record(CardsExtension::GetCardType(card.Rank), card);
        hand.erase(held);
        opening = false;
    }

    void Pass(const nlohmann::json& event) {
        CheckTurn(event);
        const auto& hand = hands[event.at("seat")];
        const bool holdsOpening =
            std::any_of(hand.begin(), hand.end(), [](const Card& c) { return c.ToString() == "H-7"; });
        EXPECT_FALSE(opening && holdsOpening) << event;
        if (!opening) {
            EXPECT_TRUE(RobotCardLogic::GetHintCards(hand, &table->map).empty())
                << "passed with a card to lay: " << event;
        }
    }

    void RoundEnd(const nlohmann::json& event) {
        EXPECT_EQ(event.at("round").get<int>(), roundInGame + 1);
        bool someoneOut = false;
        for (const char* seat : SEATS) {
            int left = 0;
            for (const Card& card : hands[seat]) {
                left += card.Rank;
            }
            someoneOut = someoneOut || hands[seat].empty();
            EXPECT_EQ(event.at("points").at(seat).get<int>(), left) << seat;
            totals[seat] += left;
        }
        EXPECT_TRUE(someoneOut) << "a round ended with no empty hand";
        ++roundInGame;
        ++rounds;
    }

    void GameEnd(const nlohmann::json& event) {
        EXPECT_EQ(event.at("rounds").get<int>(), roundInGame);
        std::vector<std::string> ranking = {"LeftSeatIndex", "TopSeatIndex", "RightSeatIndex",
                                            "BottomSeatIndex"};
        std::stable_sort(ranking.begin(), ranking.end(), [this](const std::string& a, const std::string& b) {
            return totals[a] < totals[b];
        });
        for (const char* seat : SEATS) {
            EXPECT_EQ(event.at("totals").at(seat).get<int>(), totals[seat]) << seat;
        }
        EXPECT_EQ(event.at("ranking").get<std::vector<std::string>>(), ranking);
        totals.clear();
        roundInGame = 0;
        ++games;
    }

    std::unique_ptr<StandardTable<Card>> table;
    std::map<std::string, std::vector<Card>> hands;
    std::map<std::string, int> totals;
    std::string toAct;
    bool opening = true;
    int roundInGame = 0;
};

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramTest, HeadlessAutoplayLeavesAfterTheGamesWithAConsistentReproducibleRecord) {
    TestSupport::TempFolder scratch;
    const auto play = [&](const std::string& name) {
        const std::string record = scratch.File(name);
        const ProgramRun run = RunProgram("--headless --autoplay --games 2 --seed 11 --record '" + record +
                                          "' --data-dir '" + scratch.File("data-" + name) + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        return record;
    };
    const auto first = play("first.jsonl");

    HistoryReplay replay;
    std::ifstream lines(first);
    std::string line;
    while (std::getline(lines, line)) {
        replay.Read(nlohmann::json::parse(line));
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "stopped at " << line;
        }
    }
    EXPECT_EQ(replay.games, 2);
    EXPECT_GE(replay.rounds, 2 * 3);  // a game has at least three rounds
    // Login, home, the table, and the table again for the second game.
    const std::vector<std::pair<std::string, int>> scenes = {
        {"SplashScene", 0}, {"MainScene", 0}, {"PlayingScene", 0}, {"PlayingScene", 1}};
    EXPECT_EQ(replay.scenes, scenes);

    const auto second = play("second.jsonl");
    EXPECT_EQ(ReadAll(first), ReadAll(second)) << "the same seed must deal and play the same games";

    // Offline, the analytics events are still kept in the spool, one JSON line each, for a later upload.
    std::ifstream spool(scratch.File("data-first.jsonl") + "/analytics.jsonl");
    int playing = 0;
    while (std::getline(spool, line)) {
        const auto event = nlohmann::json::parse(line);
        playing += event["name"] == "PLAYING" ? 1 : 0;
    }
    EXPECT_GT(playing, 0) << "no table event in the offline spool";
}

// The levels through the program: hard robots against an easy autoplayer and
// easy robots against a hard one play whole games that replay by the rules,
// the same seed plays them the same way, they are not the normal game, and
// the games are counted by the robots' level.
TEST(ProgramTest, EveryLevelPlaysWholeGamesThroughTheProgramCountedByTheRobotsLevel) {
    TestSupport::TempFolder scratch;
    const auto play = [&](const std::string& name, const std::string& levels) {
        const std::string record = scratch.File(name + ".jsonl");
        const ProgramRun run = RunProgram("--headless --autoplay --games 2 --seed 11 --record '" + record +
                                          "' --data-dir '" + scratch.File(name) + "' " + levels);
        EXPECT_EQ(run.status, 0) << run.output;
        return ReadAll(record);
    };
    const std::string normal = play("normal", "");
    const struct {
        const char* name;
        const char* levels;
        const char* counted;
    } lineups[] = {
        {"hard-robots", "--robot-level hard --autoplay-level easy", "Hard"},
        {"easy-robots", "--robot-level easy --autoplay-level hard", "Easy"},
    };
    for (const auto& lineup : lineups) {
        SCOPED_TRACE(lineup.name);
        const std::string history = play(lineup.name, lineup.levels);
        HistoryReplay replay;
        std::istringstream lines(history);
        std::string line;
        while (std::getline(lines, line)) {
            replay.Read(nlohmann::json::parse(line));
            if (::testing::Test::HasFatalFailure()) {
                FAIL() << "stopped at " << line;
            }
        }
        EXPECT_EQ(replay.games, 2);
        EXPECT_NE(history, normal);
        EXPECT_EQ(play(std::string(lineup.name) + "-again", lineup.levels), history);

        const auto preferences =
            nlohmann::json::parse(ReadAll(scratch.File(lineup.name) + "/preferences.json")).at("values");
        EXPECT_EQ(preferences.at("GamesPlayed").at("int"), 2);
        EXPECT_EQ(preferences.at(std::string("GamesPlayed") + lineup.counted).at("int"), 2);
        EXPECT_FALSE(preferences.contains("GamesPlayedNormal"));
        EXPECT_FALSE(preferences.contains("RobotLevel")) << "the command line's level is not remembered";
    }
}

// An autoplayed run walks the app as a person would: login, an empty name,
// home, the tables, and home again after every fifth finished game.
TEST(ProgramTest, AutoplayWalksLoginHomeAndTablesAndLeavesItsPreferences) {
    TestSupport::TempFolder scratch;
    const std::string record = scratch.File("games.jsonl");
    const ProgramRun run = RunProgram("--headless --autoplay --games 12 --seed 11 --record '" + record +
                                      "' --data-dir '" + scratch.File("data") + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    HistoryReplay replay;
    std::ifstream lines(record);
    std::string line;
    while (std::getline(lines, line)) {
        replay.Read(nlohmann::json::parse(line));
    }
    EXPECT_EQ(replay.games, 12);
    std::vector<std::pair<std::string, int>> expected = {{"SplashScene", 0}, {"MainScene", 0}};
    for (int game = 0; game < 12; ++game) {
        if (game > 0 && game % 5 == 0) {
            expected.emplace_back("MainScene", game);
        }
        expected.emplace_back("PlayingScene", game);
    }
    EXPECT_EQ(replay.scenes, expected);

    const auto preferences =
        nlohmann::json::parse(ReadAll(scratch.File("data/preferences.json"))).at("values");
    EXPECT_EQ(preferences.at("TermOfServicesAccepted").at("int"), 1);
    EXPECT_EQ(preferences.at("UserName").at("string"), "Guest");
    EXPECT_EQ(preferences.at("NameEnterdFirstTime").at("int"), 1);
    EXPECT_EQ(preferences.at("GamesPlayed").at("int"), 12);
    EXPECT_EQ(preferences.at("IsRated").at("int"), 0);  // "Remind Me Later" at five and ten games
}

// The reminders are the device's: a launch with no service address (as the
// desktop entry's) keeps the two all the same.
TEST(ProgramTest, ALaunchWithoutServicesKeepsTheDailyReminders) {
    TestSupport::TempFolder data;
    const ProgramRun run = RunProgram("--headless --data-dir '" + data.Path() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream file(data.File("reminders.json"));
    ASSERT_TRUE(file.good()) << run.output;
    const auto reminders = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(reminders.is_object());
    ASSERT_EQ(reminders["reminders"].size(), 2u) << reminders.dump();
    for (const auto& reminder : reminders["reminders"]) {
        EXPECT_EQ(reminder["channel"], "notification_simple");
    }
}

// Each spooled line says which device, version and launch it comes from, with
// an id of its own; a development host's lines are marked as a test device's.
TEST(ProgramTest, EachLaunchStampsItsLinesWithTheDeviceTheVersionAndASessionOfItsOwn) {
    TestSupport::TempFolder data;
    const std::string version = RunProgram("--version").output;
    std::vector<std::vector<nlohmann::json>> launches;
    std::size_t seen = 0;
    for (const char* mode : {"", "", "--dev"}) {
        const ProgramRun run =
            RunProgram(std::string("--headless ") + mode + " --data-dir '" + data.Path() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        std::vector<nlohmann::json> lines;
        std::ifstream spool(data / "analytics.jsonl");
        std::size_t number = 0;
        for (std::string line; std::getline(spool, line); ++number) {
            if (number >= seen) {
                lines.push_back(nlohmann::json::parse(line));
            }
        }
        seen = number;
        ASSERT_FALSE(lines.empty()) << mode;
        launches.push_back(lines);
    }

    const auto IsId = [](const nlohmann::json& value) {
        return value.is_string() && value.get<std::string>().size() == 32 &&
               value.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    std::string device = ReadAll(data / "device-id");
    device.erase(device.find_last_not_of('\n') + 1);
    std::set<std::string> ids;
    std::set<std::string> sessions;
    std::size_t lines = 0;
    for (std::size_t launch = 0; launch < launches.size(); ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch + 1));
        const nlohmann::json session = launches[launch].front()["session"];
        EXPECT_TRUE(IsId(session)) << session;
        sessions.insert(session.dump());
        for (const nlohmann::json& line : launches[launch]) {
            EXPECT_TRUE(IsId(line["id"])) << line;
            ids.insert(line.value("id", ""));
            EXPECT_EQ(line["device"], device) << line;
            EXPECT_EQ("Pellmara " + line.value("version", "") + "\n", version) << line;
            EXPECT_EQ(line["session"], session) << line;
            EXPECT_EQ(line.contains("test"), launch == 2) << line;
            if (launch == 2) {
                EXPECT_EQ(line["test"], true) << line;
            }
            ++lines;
        }
    }
    EXPECT_EQ(sessions.size(), 3u);
    EXPECT_EQ(ids.size(), lines);
}

// The reminder commands run beside the game: in a desktop session whose
// systemd-run and systemctl hang, the game plays and quits as usual and
// leaves none of them running.
TEST(ProgramTest, HangingReminderCommandsDoNotOutliveTheProgram) {
    TestSupport::TempFolder scratch;
    const std::string pids = scratch.File("pids");
    for (const char* program : {"systemd-run", "systemctl"}) {
        std::ofstream(scratch.File(program)) << "#!/bin/sh\necho $$ >> '" << pids << "'\nexec sleep 600\n";
        std::filesystem::permissions(scratch.File(program), std::filesystem::perms::owner_all);
    }
    const ProgramRun run = RunCommand("env DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent PATH='" +
                                      scratch.Path() + "':\"$PATH\" '" + PELLMARA_PROGRAM +
                                      "' --headless --data-dir '" + scratch.File("data") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream started(pids);
    int commands = 0;
    for (long pid = 0; started >> pid; ++commands) {
        EXPECT_NE(kill(static_cast<pid_t>(pid), 0), 0) << "command " << pid << " still runs";
    }
    EXPECT_GE(commands, 1);
}

int Occurrences(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) {
        ++count;
    }
    return count;
}

// The preference store loads while the program starts, before anything else
// is set up; a file it had to set aside is still said: on stderr for a
// player, in the log for a developer.
TEST(ProgramTest, APreferenceFileSetAsideIsSaidWithOrWithoutTheLog) {
    for (const char* mode : {"", "--dev"}) {
        SCOPED_TRACE(mode);
        TestSupport::TempFolder data;
        std::ofstream(data.File("preferences.json")) << "{\"values\": {\"GamesPlayed\": ";
        const ProgramRun run =
            RunProgram(std::string("--headless ") + mode + " --data-dir '" + data.Path() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(Occurrences(run.output, "moved to " + data.File("preferences.json.corrupt-1")), 1)
            << run.output;
        EXPECT_NE(run.output.find(*mode ? "[PreferenceStore]" : "pellmara: warning:"), std::string::npos)
            << run.output;
    }
}

// What the user asked to be written and cannot be is an error before the
// game starts, not a silent run.
TEST(ProgramTest, AnOutputThatCannotBeWrittenStopsTheProgramBeforeTheGame) {
    TestSupport::TempFolder scratch;
    const std::string missingFolder = scratch.File("no-such-folder/record.jsonl");
    const std::string aFolder = scratch.Path();
    const std::string cases[] = {
        "--headless --autoplay --games 1 --record '" + missingFolder + "'",
        "--headless --autoplay --games 1 --record '" + aFolder + "'",
        "--screenshot '" + missingFolder + ".png'",
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = RunProgram(arguments + " --data-dir '" + scratch.File("data") + "'");
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
        EXPECT_FALSE(std::ifstream(missingFolder).good());
    }
}

// A data folder that cannot be written costs the settings, not the game: one
// warning, and the game runs on.
TEST(ProgramTest, ADataFolderThatCannotBeWrittenIsSaidOnceAndTheGameRuns) {
    TestSupport::TempFolder scratch;
    std::ofstream(scratch.File("a-file")) << "x";
    for (const std::string& folder : {std::string("/proc"), scratch.File("a-file")}) {
        SCOPED_TRACE(folder);
        const ProgramRun run = RunProgram("--headless --autoplay --games 1 --data-dir '" + folder + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(Occurrences(run.output, "pellmara: warning:"), 1) << run.output;
        EXPECT_EQ(Occurrences(run.output, "will not be kept"), 1) << run.output;
    }
}

// A disk that fills during play: six games, and every save of the statistics
// fails (no file may grow past 1 KB, and the preferences are larger). It is
// said once, the games play on, and the last good file is left whole.
TEST(ProgramTest, ADiskThatFillsDuringPlayIsSaidOnceAndTheGamesPlayOn) {
    TestSupport::TempFolder data;
    const std::string preferences = data.File("preferences.json");
    const std::string good =
        "{\"version\": 1, \"values\": {\"GamesPlayed\": {\"int\": 3}, \"Padding\": "
        "{\"string\": \"" +
        std::string(1500, 'x') + "\"}}}";
    std::ofstream(preferences) << good;
    const ProgramRun run =
        RunCommand("bash -c \"trap '' XFSZ; ulimit -f 1; exec '" + std::string(PELLMARA_PROGRAM) +
                   "' --headless --autoplay --games 6 --data-dir '" + data.Path() + "'\"");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, "pellmara: warning: Cannot save the preferences " + preferences), 1)
        << run.output;
    std::ifstream file(preferences);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), good);
}

// A copy of the built asset folder with `missing` (a folder or file) taken out.
std::string AssetsWithout(const TestSupport::TempFolder& scratch, const std::string& missing) {
    const std::string copy = scratch.File("assets");
    std::filesystem::copy(PELLMARA_BUILT_ASSETS, copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(copy + "/" + missing);
    return copy;
}

// Without its art or layouts the game cannot be played: it says which file is
// missing and ends with an error, with a window or without, --dev or not.
TEST(ProgramTest, AMissingAssetFolderIsAFatalErrorNamingTheFile) {
    for (const char* folder : {"Backgrounds", "CardResources", "UI", "layouts"}) {
        TestSupport::TempFolder scratch;
        const std::string assets = AssetsWithout(scratch, folder);
        const std::string common = "--assets '" + assets + "' --data-dir '" + scratch.File("data") + "' ";
        const std::string shot = scratch.File("shot.png");
        for (const std::string& mode :
             {std::string("--headless --autoplay --games 1"), "--screenshot '" + shot + "' --dev"}) {
            SCOPED_TRACE(std::string(folder) + " " + mode);
            const ProgramRun run = RunProgram(common + mode);
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find("pellmara: cannot build layouts/"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(assets + "/" + folder), std::string::npos) << run.output;
            EXPECT_FALSE(std::filesystem::exists(shot)) << "no picture of a game that could not start";
        }
    }
}

// Sounds are not needed to play: the game runs and says what it lacks.
TEST(ProgramTest, MissingSoundsAreAWarning) {
    TestSupport::TempFolder scratch;
    const std::string assets = AssetsWithout(scratch, "Sounds");
    const ProgramRun run = RunProgram("--assets '" + assets + "' --data-dir '" + scratch.File("data") +
                                      "' --headless --autoplay --games 1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("pellmara: warning: Sound not loaded: " + assets + "/Sounds/"),
              std::string::npos)
        << run.output;
}

// A windowed start with no display to open the window on ends at once with
// a message, rather than running for ever in a window nobody sees; a
// screenshot, drawn offscreen, needs no display.
TEST(ProgramTest, AWindowedStartWithoutADisplaySaysSoAndFails) {
    TestSupport::TempFolder scratch;
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    const std::string program =
        "'" + std::string(PELLMARA_PROGRAM) + "' --data-dir '" + scratch.File("data") + "'";
    for (const std::string& start : {noDisplay + program, noDisplay + program + " --dev",
                                     noDisplay + "WAYLAND_DISPLAY=no-such-compositor XDG_RUNTIME_DIR='" +
                                         scratch.Path() + "' " + program}) {
        SCOPED_TRACE(start);
        const ProgramRun run = RunCommand(start, 30);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("pellmara: no display: set DISPLAY, or use --headless\n"),
                  std::string::npos)
            << run.output;
    }
    const std::string shot = scratch.File("shot.png");
    const ProgramRun screenshot = RunCommand(noDisplay + program + " --screenshot '" + shot + "'", 60);
    EXPECT_EQ(screenshot.status, 0) << screenshot.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// A window closed by the system (SIGTERM becomes SDL's quit) ends the program
// with exit code 0. In the sanitizer build that includes LeakSanitizer's
// verdict, where only third-party libraries are suppressed (lsan.supp).
TEST(ProgramTest, AWindowedRunEndsWithExitCodeZeroWhenAskedToQuit) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    TestSupport::TempFolder scratch;
    const std::string display = scratch.File("display");
    const std::string data = scratch.File("data");
    std::ofstream(scratch.File("run.sh"))
        << "Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>'" << display << "' 2>/dev/null & x=$!\n"
        << "for i in $(seq 100); do [ -s '" << display << "' ] && break; sleep 0.1; done\n"
        << "DISPLAY=:$(cat '" << display << "') '" << PELLMARA_PROGRAM << "' --data-dir '" << data
        << "' & g=$!\n"
        << "for i in $(seq 300); do [ -e '" << data << "/device-id' ] && break; sleep 0.1; done\n"
        << "sleep 3; kill -TERM $g; wait $g; status=$?; kill $x; exit $status\n";
    const ProgramRun run = RunCommand("bash '" + scratch.File("run.sh") + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// The SHA-256 of the hand history of 200 autoplayed games from seed 1.
std::string HandHistoryDigestOfTwoHundredGames(const std::string& options) {
    TestSupport::TempFolder folder;
    const std::string record = folder / "games.jsonl";
    // Two hundred games under the sanitizers on two busy cores take minutes.
    const ProgramRun run = RunProgram("--headless --autoplay --games 200 --seed 1 --data-dir '" +
                                          folder.Path() + "' --record '" + record + "'" + options,
                                      900);
    EXPECT_EQ(run.status, 0) << run.output;
    FILE* pipe = popen(("sha256sum '" + record + "'").c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "no sha256sum";
        return {};
    }
    std::array<char, 65> digest{};
    const std::size_t got = std::fread(digest.data(), 1, 64, pipe);
    pclose(pipe);
    return std::string(digest.data(), got);
}

// The hand history of the normal levels, byte for byte since the fixture was taken.
constexpr const char* TWO_HUNDRED_GAMES_SHA256 =
    "d408af5432cb09ce0fd8ee183f838f1c4172632a31f7784e7a18295b80b5953d";

}  // namespace

// The game's decisions are fixed by its seed: 200 autoplayed games give the
// same hand history, byte for byte, as when this fixture was taken. A change
// that alters play on purpose updates the hash and says why in its commit.
TEST(ProgramTest, SeededTwoHundredGamesKeepTheirHandHistoryByteForByte) {
    EXPECT_EQ(HandHistoryDigestOfTwoHundredGames(""), TWO_HUNDRED_GAMES_SHA256);
}

// Naming the normal levels is the game as it always was.
TEST(ProgramTest, SeededTwoHundredGamesAtTheNormalLevelsNamedKeepTheSameHandHistory) {
    EXPECT_EQ(HandHistoryDigestOfTwoHundredGames(" --robot-level normal --autoplay-level normal"),
              TWO_HUNDRED_GAMES_SHA256);
}

namespace {

std::vector<nlohmann::json> JsonLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Each pile's cards as the resume line lists them: seven, lower run, higher run.
nlohmann::json PilesOf(const nlohmann::json& table) {
    nlohmann::json piles = nlohmann::json::object();
    const std::array<const char*, 4> suits = {"C", "D", "H", "S"};  // the table's order
    for (std::size_t i = 0; i < suits.size(); ++i) {
        const nlohmann::json& pile = table["piles"][i];
        nlohmann::json cards = nlohmann::json::array();
        if (!pile["seven"].is_null()) {
            cards.push_back(pile["seven"]);
        }
        for (const char* run : {"lower", "higher"}) {
            for (const auto& card : pile[run]) {
                cards.push_back(card);
            }
        }
        piles[suits[i]] = cards;
    }
    return piles;
}

}  // namespace

// A game killed in the middle of a round (as a crash or kill -9 would) is
// offered again at the next start and goes on from the very table it had:
// hands, piles and the seat to act; counted once, and never as left.
TEST(ProgramTest, AGameKilledMidRoundGoesOnAtTheNextStartFromTheSameTable) {
    const std::array<const char*, 4> seats = {"BottomSeatIndex", "LeftSeatIndex", "TopSeatIndex",
                                              "RightSeatIndex"};
    for (int attempt = 0; attempt < 5; ++attempt) {
        TestSupport::TempFolder folder;
        const std::string data = folder / "data";
        const std::string save = data + "/game-in-progress.json";
        const ProgramRun killed =
            RunCommand("mkdir -p '" + data + "'; '" + PELLMARA_PROGRAM +
                       "' --headless --autoplay --save-autoplay --games 1000 --seed 5 --data-dir '" + data +
                       "' --record '" + folder / "first.jsonl" + "' >/dev/null 2>&1 & p=$!\n" +
                       "for i in $(seq 1 400); do grep -q '\"table\"' '" + save +
                       "' 2>/dev/null && break; sleep 0.05; done\n" +
                       "sleep 0.4; kill -9 $p; wait $p; echo status $?\n");
        ASSERT_NE(killed.output.find("status 137"), std::string::npos) << killed.output;
        std::ifstream saved(save);
        ASSERT_TRUE(saved.good()) << "a save after every move";
        const nlohmann::json game = nlohmann::json::parse(saved);
        if (!game.contains("table")) {
            continue;  // killed between rounds: try again for a round in play
        }
        const nlohmann::json& table = game["table"];

        // What the killed run recorded of the round: its deal less its lays.
        const std::vector<nlohmann::json> first = JsonLines(folder / "first.jsonl");
        std::array<std::set<std::string>, 4> held;
        int recordedMoves = 0;
        for (const auto& line : first) {
            if (line["event"] == "deal") {
                recordedMoves = 0;
                for (std::size_t seat = 0; seat < seats.size(); ++seat) {
                    held[seat].clear();
                    for (const auto& card : line["hands"][seats[seat]]) {
                        held[seat].insert(card.get<std::string>());
                    }
                }
            } else if (line["event"] == "play" || line["event"] == "pass") {
                ++recordedMoves;
                if (line["event"] == "play") {
                    for (auto& hand : held) {
                        hand.erase(line["card"].get<std::string>());
                    }
                }
            }
        }
        const int savedMoves = table["moves"].get<int>();
        ASSERT_TRUE(savedMoves == recordedMoves || savedMoves == recordedMoves + 1)
            << savedMoves << " saved, " << recordedMoves << " recorded";  // the kill may fall between the two
        if (savedMoves == recordedMoves) {
            for (std::size_t seat = 0; seat < seats.size(); ++seat) {
                std::set<std::string> inSave;
                for (const auto& card : table["hands"][seat]) {
                    inSave.insert(card.get<std::string>());
                }
                EXPECT_EQ(inSave, held[seat]) << seats[seat];
            }
        }

        const auto gamesPlayed = [&data] {
            std::ifstream preferences(data + "/preferences.json");
            return nlohmann::json::parse(preferences)["values"]["GamesPlayed"]["int"].get<int>();
        };
        const int playedBefore = gamesPlayed();
        const ProgramRun resumed = RunProgram("--headless --autoplay --save-autoplay --games 1 --data-dir '" +
                                              data + "' --record '" + folder / "second.jsonl" + "'");
        ASSERT_EQ(resumed.status, 0) << resumed.output;
        const std::vector<nlohmann::json> second = JsonLines(folder / "second.jsonl");
        const auto resume = std::find_if(second.begin(), second.end(), [](const nlohmann::json& line) {
            return line["event"] == "resume";
        });
        ASSERT_NE(resume, second.end()) << "Continue was offered and taken";
        EXPECT_EQ((*resume)["round"], game["round"]);
        for (std::size_t seat = 0; seat < seats.size(); ++seat) {
            EXPECT_EQ((*resume)["hands"][seats[seat]], table["hands"][seat]) << seats[seat];
        }
        EXPECT_EQ((*resume)["piles"], PilesOf(table));
        EXPECT_EQ((*resume)["turn"], seats[table["seatToAct"].get<std::size_t>()]);
        EXPECT_EQ(std::count_if(second.begin(), second.end(),
                                [](const nlohmann::json& line) { return line["event"] == "game_end"; }),
                  1);
        EXPECT_FALSE(std::filesystem::exists(save)) << "a finished game is forgotten";
        std::ifstream preferences(data + "/preferences.json");
        const nlohmann::json values = nlohmann::json::parse(preferences)["values"];
        EXPECT_FALSE(values.contains("GamesLeftUnfinished") && values["GamesLeftUnfinished"]["int"] != 0)
            << values.dump();
        EXPECT_EQ(gamesPlayed(), playedBefore) << "the same game, counted when it started";
        return;
    }
    FAIL() << "every run was killed between rounds";
}
