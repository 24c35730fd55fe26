// From exec to the first frame, for the game and for the floor (the minimal
// SDL2 window program, which opens its window and renderer as the game does),
// alternating in the same run so both see the same machine. Needs an X display
// without a window manager (Xvfb :1 & DISPLAY=:1). Two moments are measured:
//   - the first frame as each program reports it: the steady-clock time it
//     writes to PELLMARA_FIRST_FRAME_FD once its first frame is presented;
//   - the first pixels on screen: the bench watches the X server's screen
//     where the centred 1280 x 720 window opens and notes when its content
//     first differs from what was there before the program started.
// The second is the honest one: it counts what the X server still does after
// a program has handed it a frame.
//
//   startup_bench [--runs N] FLOOR_PROGRAM -- GAME_PROGRAM [game arguments...]
#include <time.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;
constexpr auto LONGEST_START = std::chrono::seconds(10);
constexpr auto WATCH_INTERVAL = std::chrono::microseconds(250);

// Rows across the middle of where the window opens, read from the X server.
class ScreenWatch {
public:
    ScreenWatch() : mDisplay(XOpenDisplay(nullptr)) {
        if (mDisplay == nullptr) {
            return;
        }
        const int screen = DefaultScreen(mDisplay);
        mRoot = RootWindow(mDisplay, screen);
        mLeft = (DisplayWidth(mDisplay, screen) - WINDOW_WIDTH) / 2;
        const int top = (DisplayHeight(mDisplay, screen) - WINDOW_HEIGHT) / 2;
        for (const int share : {1, 2, 3}) {
            mRows.push_back(top + WINDOW_HEIGHT * share / 4);
        }
    }
    ~ScreenWatch() {
        if (mDisplay != nullptr) {
            XCloseDisplay(mDisplay);
        }
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool Works() const { return mDisplay != nullptr && mLeft >= 0; }

    // The watched pixels as they are now.
    std::vector<unsigned long> Read() const {
        std::vector<unsigned long> pixels;
        for (const int row : mRows) {
            XImage* image = XGetImage(mDisplay, mRoot, mLeft, row, WINDOW_WIDTH, 1, AllPlanes, ZPixmap);
            if (image == nullptr) {
                return {};
            }
            for (int x = 0; x < WINDOW_WIDTH; x += 4) {
                pixels.push_back(XGetPixel(image, x, 0));
            }
            XDestroyImage(image);
        }
        return pixels;
    }

private:
    Display* mDisplay;
    Window mRoot = 0;
    int mLeft = -1;
    std::vector<int> mRows;
};

struct Start {
    double reportedMs = 0.0;  // the program's own first frame
    double onScreenMs = 0.0;  // its first pixels on screen
};

// Spawns `argv` and measures both moments; none on failure.
std::optional<Start> TimeStart(const std::vector<std::string>& argv, const ScreenWatch& screen) {
    const std::vector<unsigned long> before = screen.Read();
    int fds[2];
    if (before.empty() || pipe(fds) != 0) {
        return std::nullopt;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.push_back("PELLMARA_FIRST_FRAME_FD=" + std::to_string(fds[1]));
    const auto start = Clock::now();
    const auto child = bench::SpawnQuietly(argv, std::move(env), fds[0]);
    close(fds[1]);
    std::optional<Start> result;
    if (child) {
        // The watch runs beside the read of the report.
        std::optional<Clock::time_point> shown;
        std::thread watch([&] {
            while (Clock::now() - start < LONGEST_START) {
                if (screen.Read() != before) {
                    shown = Clock::now();
                    return;
                }
                std::this_thread::sleep_for(WATCH_INTERVAL);
            }
        });
        std::string line;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        watch.join();  // the window's pixels come at or after the report
        if (!line.empty() && shown) {
            const Clock::time_point reported{std::chrono::nanoseconds(std::atoll(line.c_str()))};
            result = Start{std::chrono::duration<double, std::milli>(reported - start).count(),
                           std::chrono::duration<double, std::milli>(*shown - start).count()};
        }
        bench::Stop(*child);
    }
    close(fds[0]);
    // The window is gone from the screen before the next start is watched.
    for (auto wait = Clock::now(); screen.Read() != before && Clock::now() - wait < LONGEST_START;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
}

void Report(const char* what, std::vector<double> game, std::vector<double> floor) {
    const double gameMedian = bench::Median(game);
    const double floorMedian = bench::Median(floor);
    std::sort(game.begin(), game.end());
    std::sort(floor.begin(), floor.end());
    std::printf("%-22s game %6.1f ms (%.1f-%.1f), floor %6.1f ms (%.1f-%.1f), ratio %.2f (goal <= 1.15)\n",
                what, gameMedian, game.front(), game.back(), floorMedian, floor.front(), floor.back(),
                gameMedian / floorMedian);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 21;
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
    const ScreenWatch screen;
    if (!screen.Works()) {
        std::fprintf(stderr, "startup_bench: no X display of at least %d x %d (is DISPLAY set?)\n",
                     WINDOW_WIDTH, WINDOW_HEIGHT);
        return 1;
    }
    const std::vector<std::string> floorArgs = {argv[at]};
    const std::vector<std::string> gameArgs(argv + at + 2, argv + argc);
    // One unmeasured run of each first: the file cache is warm for both.
    TimeStart(floorArgs, screen);
    TimeStart(gameArgs, screen);
    std::vector<double> floorReported;
    std::vector<double> floorShown;
    std::vector<double> gameReported;
    std::vector<double> gameShown;
    for (int i = 0; i < runs; ++i) {
        const auto floor = TimeStart(floorArgs, screen);
        const auto game = TimeStart(gameArgs, screen);
        if (!floor || !game) {
            std::fprintf(stderr, "startup_bench: a program showed or reported no first frame\n");
            return 1;
        }
        floorReported.push_back(floor->reportedMs);
        floorShown.push_back(floor->onScreenMs);
        gameReported.push_back(game->reportedMs);
        gameShown.push_back(game->onScreenMs);
    }
    std::printf("exec to first frame, medians of %d (ranges):\n", runs);
    Report("first frame reported", gameReported, floorReported);
    Report("first pixels on screen", gameShown, floorShown);
    return 0;
}
