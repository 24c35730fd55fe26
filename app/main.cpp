#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = Game::CommandLine::Parse(args, error);
    if (!line) {
        std::fprintf(stderr, "pellmara: %s\nTry 'pellmara --help'.\n", error.c_str());
        return 2;
    }
    if (line->version) {
        std::printf("Pellmara %s\n", PELLMARA_VERSION);
        return 0;
    }
    if (line->help) {
        std::printf("%s", Game::CommandLine::HelpText().c_str());
        return 0;
    }
    // The table and its window are not built yet; say so rather than pretend.
    std::printf("Pellmara %s: the game rules are in place; the window and the table come next.\n"
                "Run 'pellmara --help' for the options.\n",
                PELLMARA_VERSION);
    return 0;
}
