// asset-baker: draws the game's card art, table backgrounds, interface art and
// icons, synthesises its sound effects and copies its fonts into the assets
// folder of a build. Same input, same bytes.
//
//   asset-baker [--font-dir DIR] OUTPUT_DIR
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>

#include "tools/asset-baker/AppIcon.h"
#include "tools/asset-baker/Backgrounds.h"
#include "tools/asset-baker/CardBacks.h"
#include "tools/asset-baker/CardComponents.h"
#include "tools/asset-baker/CardFaces.h"
#include "tools/asset-baker/Fonts.h"
#include "tools/asset-baker/HouseAdArt.h"
#include "tools/asset-baker/OutputFolder.h"
#include "tools/asset-baker/Sounds.h"
#include "tools/asset-baker/TableMarks.h"
#include "tools/asset-baker/TitleArt.h"
#include "tools/asset-baker/UiArt.h"
#include "tools/asset-baker/UiIcons.h"

namespace {

constexpr const char* DEFAULT_FONT_DIR = "/usr/share/fonts/truetype/dejavu";

struct Options {
    std::filesystem::path fontDir = DEFAULT_FONT_DIR;
    std::filesystem::path outputDir;
};

// Reads the arguments left to right, and the first one without a dash becomes the output folder. A
// second folder, an unknown option, an empty argument or a --font-dir with nothing after it ends
// in the usage error. With "--font-dir fonts out", fonts is taken as the value and out as the
// folder. If --font-dir is repeated, the last one wins.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--font-dir" && i + 1 < argc) {
            options.fontDir = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.outputDir.empty()) {
            options.outputDir = arg;
        } else {
            throw std::runtime_error("usage: asset-baker [--font-dir DIR] OUTPUT_DIR (unexpected \"" + arg +
                                     "\")");
        }
    }
    // An empty path doubles as "not given yet", both here and in the loop.
    if (options.outputDir.empty()) {
        throw std::runtime_error("usage: asset-baker [--font-dir DIR] OUTPUT_DIR");
    }
    return options;
}

// Text rendering for the lifetime of a bake. No video subsystem: everything is drawn into memory.
class TextLibrary {
public:
    TextLibrary() {
        // When this throws, the destructor does not run, as the object was never fully built.
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
        }
    }
    ~TextLibrary() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    // A copy would shut the libraries down a second time.
    TextLibrary(const TextLibrary&) = delete;
    TextLibrary& operator=(const TextLibrary&) = delete;
};

void Bake(const Options& options) {
    // Declared first so that it is destroyed last: the fonts below must be closed before SDL2_ttf
    // quits.
    const TextLibrary library;
    Tools::OutputFolder out(options.outputDir);
    // Has to come before any baker starts, because it deletes whole folders, including whatever
    // was just written to them.
    out.ClearBakedFolders();
    const Tools::Fonts fonts(options.fontDir);

    // The felts are the big pictures and need no fonts: they bake on other threads meanwhile.
    auto felts = std::async(std::launch::async, [&out] { Tools::BakeBackgrounds(out); });
    Tools::BakeCardFaces(out);
    Tools::BakeCardBacks(out, fonts);
    Tools::BakeCardComponents(out, fonts);
    Tools::BakeUiArt(out);
    Tools::BakeHouseAdArt(out);
    Tools::BakeTableMarks(out);
    Tools::BakeUiIcons(out, fonts);
    Tools::BakeAppIcons(out, fonts);
    Tools::BakeTitleArt(out, fonts);
    Tools::BakeSounds(out);
    // Waits for the felts and rethrows an error from their thread. It must come before the
    // manifest, which lists only what has been recorded by then. If a baker above throws instead,
    // the future's destructor still waits for the thread, so `out` outlives its use there.
    felts.get();
    for (Tools::FontFace face : {Tools::FontFace::Regular, Tools::FontFace::Bold}) {
        // The same names the fonts were opened by, so the files copied are the ones the art was
        // drawn with.
        const std::filesystem::path name = Tools::Fonts::FileName(face);
        out.CopyFile(options.fontDir / name, "Fonts/" + name.string());
    }
    // Last, since it reads the size of every recorded file from disk.
    out.WriteManifest();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // A steady clock, so a change of the system time during a bake cannot distort the figure.
        const auto start = std::chrono::steady_clock::now();
        const Options options = ParseOptions(argc, argv);
        Bake(options);
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("asset-baker: wrote %s in %.2f s\n", options.outputDir.c_str(), elapsed);
        return 0;
    } catch (const std::exception& e) {
        // Errors from the bakers arrive here as exceptions, and the exit code 1 tells a calling
        // build that the bake failed.
        std::fprintf(stderr, "asset-baker: error: %s\n", e.what());
        return 1;
    }
}
