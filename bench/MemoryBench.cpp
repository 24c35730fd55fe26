// Peak and final resident memory of the windowed game while it plays, beside
// the floor (the minimal SDL2 window program) in the same run. Needs a display
// (Xvfb :1 & DISPLAY=:1). Each program runs for the given seconds and is then
// ended; its VmHWM and VmRSS are read just before. In the game's arguments
// "{data}" stands for a fresh data folder of each run.
//
//   memory_bench [--runs N] [--seconds S] FLOOR_PROGRAM -- GAME_PROGRAM [game arguments...]
//
// For the software renderer's figure: SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
//   memory_bench ./minimal_window -- ./pellmara --autoplay --data-dir {data}
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/ChildProcess.h"

namespace {

struct Memory {
    long peakKiB = 0;
    long finalKiB = 0;
};

long StatusField(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::atol(line.c_str() + field.size() + 1);
        }
    }
    return 0;
}

// Runs `argv` for `seconds` and reads its memory; none when it ended early.
std::optional<Memory> MemoryOf(std::vector<std::string> argv, double seconds) {
    std::error_code error;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path(error) / ("memory_bench." + std::to_string(::getpid()));
    std::filesystem::remove_all(data, error);
    std::filesystem::create_directories(data, error);
    for (std::string& arg : argv) {
        if (arg == "{data}") {
            arg = data.string();
        }
    }
    const auto child = bench::SpawnQuietly(argv);
    std::optional<Memory> result;
    if (child) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        if (waitpid(*child, nullptr, WNOHANG) == 0) {
            result = Memory{StatusField(*child, "VmHWM"), StatusField(*child, "VmRSS")};
        }
        bench::Stop(*child);
    }
    std::filesystem::remove_all(data, error);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    double seconds = 20.0;
    int at = 1;
    while (at + 1 < argc && (std::string(argv[at]) == "--runs" || std::string(argv[at]) == "--seconds")) {
        if (std::string(argv[at]) == "--runs") {
            runs = std::max(1, std::atoi(argv[at + 1]));
        } else {
            seconds = std::max(1.0, std::atof(argv[at + 1]));
        }
        at += 2;
    }
    if (at + 2 >= argc || std::string(argv[at + 1]) != "--") {
        std::fprintf(stderr,
                     "usage: memory_bench [--runs N] [--seconds S] FLOOR_PROGRAM -- GAME_PROGRAM "
                     "[arguments, {data} for a fresh data folder...]\n");
        return 2;
    }
    const std::vector<std::string> floorArgs = {argv[at]};
    const std::vector<std::string> gameArgs(argv + at + 2, argv + argc);
    std::vector<long> floorPeaks;
    std::vector<long> gamePeaks;
    std::vector<long> gameFinals;
    for (int i = 0; i < runs; ++i) {
        const auto floor = MemoryOf(floorArgs, 3.0);  // a window that only waits settles at once
        const auto game = MemoryOf(gameArgs, seconds);
        if (!floor || !game) {
            std::fprintf(stderr, "memory_bench: a program ended before it was measured (is DISPLAY set?)\n");
            return 1;
        }
        floorPeaks.push_back(floor->peakKiB);
        gamePeaks.push_back(game->peakKiB);
        gameFinals.push_back(game->finalKiB);
    }
    std::printf(
        "resident memory, median of %d: game peak %.1f MB (after %.0f s: %.1f MB), floor (minimal SDL2 "
        "window) %.1f MB (goal: peak <= 40 MB)\n",
        runs, static_cast<double>(bench::Median(gamePeaks)) / 1000.0, seconds,
        static_cast<double>(bench::Median(gameFinals)) / 1000.0,
        static_cast<double>(bench::Median(floorPeaks)) / 1000.0);
    return 0;
}
