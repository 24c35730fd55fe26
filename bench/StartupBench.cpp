// From exec to the first frame on screen, for the game and for the floor (the
// minimal SDL2 window program), alternating in the same run so both see the
// same machine. Needs a display (Xvfb :1 & DISPLAY=:1). Each program writes the
// steady-clock time of its first shown frame to PELLMARA_FIRST_FRAME_FD.
//
//   startup_bench [--runs N] FLOOR_PROGRAM -- GAME_PROGRAM [game arguments...]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"

namespace {

// Milliseconds from spawning `argv` to the first frame it reports; none on failure.
std::optional<double> TimeToFirstFrame(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) {
        return std::nullopt;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.push_back("PELLMARA_FIRST_FRAME_FD=" + std::to_string(fds[1]));
    const auto start = std::chrono::steady_clock::now();
    const auto child = bench::SpawnQuietly(argv, std::move(env), fds[0]);
    close(fds[1]);
    std::optional<double> result;
    if (child) {
        std::string line;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        if (!line.empty()) {
            const std::chrono::steady_clock::time_point shown{
                std::chrono::nanoseconds(std::atoll(line.c_str()))};
            result = std::chrono::duration<double, std::milli>(shown - start).count();
        }
        bench::Stop(*child);
    }
    close(fds[0]);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    int at = 1;
    if (at + 1 < argc && std::string(argv[at]) == "--runs") {
        runs = std::max(1, std::atoi(argv[at + 1]));
        at += 2;
    }
    if (at + 2 >= argc || std::string(argv[at + 1]) != "--") {
        std::fprintf(stderr,
                     "usage: startup_bench [--runs N] FLOOR_PROGRAM -- GAME_PROGRAM [arguments...]\n");
        return 2;
    }
    const std::vector<std::string> floorArgs = {argv[at]};
    const std::vector<std::string> gameArgs(argv + at + 2, argv + argc);
    std::vector<double> floorTimes;
    std::vector<double> gameTimes;
    // One unmeasured run of each first: the file cache is warm for both.
    TimeToFirstFrame(floorArgs);
    TimeToFirstFrame(gameArgs);
    for (int i = 0; i < runs; ++i) {
        const auto floor = TimeToFirstFrame(floorArgs);
        const auto game = TimeToFirstFrame(gameArgs);
        if (!floor || !game) {
            std::fprintf(stderr, "startup_bench: a program reported no first frame (is DISPLAY set?)\n");
            return 1;
        }
        floorTimes.push_back(*floor);
        gameTimes.push_back(*game);
    }
    const double floorMedian = bench::Median(floorTimes);
    const double gameMedian = bench::Median(gameTimes);
    std::printf(
        "exec to first frame, median of %d: game %.1f ms, floor (minimal SDL2 window) %.1f ms, "
        "ratio %.2f (goal <= 1.15)\n",
        runs, gameMedian, floorMedian, gameMedian / floorMedian);
    return 0;
}
