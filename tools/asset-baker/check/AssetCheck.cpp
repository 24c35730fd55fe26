// asset-check ASSET_DIR: checks that a baked assets folder holds what the game
// loads: the card tree with its counts, names and sizes, glyphs in their suit's
// colour, round-cornered cards, the four felts, well-formed sounds, the fonts,
// and a manifest that matches the files. Prints every problem; exits 1 on any.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tools/asset-baker/check/ImageProbe.h"
#include "tools/asset-baker/check/WaveProbe.h"

namespace fs = std::filesystem;
using Tools::ImageProbe;
using Tools::Rgba8;

namespace {

// Raised only by Problem and read by main for the exit code. Checks carry on after a problem, so
// one run can report many.
int gProblems = 0;

void Problem(const std::string& what) {
    std::fprintf(stderr, "asset-check: %s\n", what.c_str());
    ++gProblems;
}

// Sorted because directory iteration has no set order and callers compare whole lists. A missing
// folder gives an empty list, which callers then report as wrong contents. Subfolders are not
// searched, and the extension must be exactly lower case.
std::vector<std::string> PngNames(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::is_directory(folder)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".png") {
                names.push_back(entry.path().filename().string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Reports a failed load itself, so callers just skip an empty result without adding a second
// message.
std::optional<ImageProbe> Image(const fs::path& file) {
    std::optional<ImageProbe> image = ImageProbe::Load(file);
    if (!image) {
        Problem("cannot read image " + file.string());
    }
    return image;
}

bool IsRed(Rgba8 c) {
    // The channels widen to int before doubling, so 2 * c.g cannot wrap. For example (200, 30, 40)
    // passes, while (200, 110, 40) fails because 220 exceeds 200.
    return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool IsDark(Rgba8 c) {
    // Tests the brightest channel, so a strong tint fails even when the other two are zero.
    return std::max({c.r, c.g, c.b}) < 90;
}

void ExpectInk(const ImageProbe& image, bool red, const fs::path& file) {
    const Rgba8 ink = image.InkColour();
    // Judges the average over the whole glyph, so soft edge pixels weigh little and a few stray
    // ones do not decide the result.
    if (red ? !IsRed(ink) : !IsDark(ink)) {
        Problem(file.string() + ": ink is not " + (red ? "red" : "near black"));
    }
    if (image.At(0, 0).a != 0) {
        Problem(file.string() + ": corner is not transparent");
    }
}

// Ranks 01..13 and suit symbols 00 (centre) and 01 (corner) for every style and suit.
void CheckCardComponents(const fs::path& root) {
    const char* const SUITS[] = {"Club", "Diamond", "Heart", "Spade"};
    for (const char* style : {"Default", "Type1"}) {
        for (const char* suit : SUITS) {
            const bool red = std::string(suit) == "Diamond" || std::string(suit) == "Heart";
            const fs::path ranks = root / "CardResources/CardComponents" / style / "Ranks" / suit;
            const std::vector<std::string> names = PngNames(ranks);
            std::vector<std::string> expected;
            for (int rank = 1; rank <= 13; ++rank) {
                // The zero padding makes text order equal number order, so this list lines up with
                // the sorted one from PngNames. Without it, 10.png would sort before 2.png.
                expected.push_back((rank < 10 ? "0" : "") + std::to_string(rank) + ".png");
            }
            // Comparing whole lists catches missing, extra and misnamed files in one test.
            if (names != expected) {
                Problem(ranks.string() + ": expected exactly 01.png … 13.png");
            }
            // Holds the distinct sizes seen, so more than one entry means a mismatch. Unreadable
            // images add nothing here, as Image has already reported them.
            std::set<std::pair<int, int>> sizes;
            // Walks the names found, not those expected, so a missing rank is not reported a
            // second time as unreadable.
            for (const std::string& name : names) {
                if (const auto image = Image(ranks / name)) {
                    sizes.insert({image->Width(), image->Height()});
                    ExpectInk(*image, red, ranks / name);
                }
            }
            if (sizes.size() > 1) {
                Problem(ranks.string() + ": rank images differ in size");
            }
            const fs::path suits = root / "CardResources/CardComponents" / style / "Suits" / suit;
            if (PngNames(suits) != std::vector<std::string>{"00.png", "01.png"}) {
                Problem(suits.string() + ": expected exactly 00.png and 01.png");
                // Moves on to the next suit, since opening 00.png and 01.png after this could only
                // repeat the complaint.
                continue;
            }
            const auto centre = Image(suits / "00.png");
            const auto corner = Image(suits / "01.png");
            if (centre && corner) {
                ExpectInk(*centre, red, suits / "00.png");
                ExpectInk(*corner, red, suits / "01.png");
                // Equal widths fail too; height is not compared.
                if (centre->Width() <= corner->Width()) {
                    Problem(suits.string() + ": the centre symbol (00) must be the larger one");
                }
            }
        }
    }
}

// Backs and face bases: at least one per style, card-sized, corners cut round.
void CheckCardBases(const fs::path& root) {
    for (const char* folder : {"BlindCards", "Icons"}) {
        const fs::path dir = root / "CardResources/BackGrounds" / folder;
        const std::vector<std::string> names = PngNames(dir);
        if (names.size() < 2) {
            Problem(dir.string() + ": expected an image per card style (at least 2)");
        }
        for (const std::string& name : names) {
            const auto image = Image(dir / name);
            if (!image) {
                continue;
            }
            if (image->Width() != 193 || image->Height() != 242) {
                Problem((dir / name).string() + ": not 193 x 242");
                // The pixel positions below are fixed for this size and At does not check its
                // arguments, so an image of another size must not get that far.
                continue;
            }
            // Samples two opposite corners, (0, 0) and the last pixel (192, 241), plus the middle.
            if (image->At(0, 0).a != 0 || image->At(192, 241).a != 0 || image->At(96, 121).a != 255) {
                Problem((dir / name).string() + ": expected transparent round corners and an opaque middle");
            }
        }
    }
}

// The table felts, full screen, and the menu's small colour choices made from them.
void CheckBackgrounds(const fs::path& root) {
    // The first pass covers the full-size felts and the second the swatches; only the folder and
    // the width limit differ.
    for (const bool swatch : {false, true}) {
        for (const char* colour : {"red", "green", "blue", "purple"}) {
            const fs::path file =
                root / (swatch ? "UI/Swatches" : "Backgrounds") / (std::string(colour) + ".png");
            const auto image = Image(file);
            if (!image) {
                continue;
            }
            const bool sized = swatch ? image->Width() <= 320 : image->Width() >= 960;
            // Cross-multiplying tests the ratio in whole numbers, without rounding: 1920 x 1080
            // gives 17280 on both sides.
            if (!sized || image->Width() * 9 != image->Height() * 16) {
                Problem(file.string() + (swatch ? ": expected 16:9 and at most 320 wide"
                                                : ": expected 16:9 and at least 960 wide"));
                continue;
            }
            const Rgba8 c = image->At(image->Width() / 2, image->Height() / 2);
            // As a std::string, the name compares by text; comparing the bare pointers would not.
            const std::string name = colour;
            // Purple is the fallback case and needs both red and blue above green. The tests can
            // overlap: (90, 30, 110) would pass as blue as well as purple.
            const bool right = name == "red"     ? c.r > c.g && c.r > c.b
                               : name == "green" ? c.g > c.r && c.g > c.b
                               : name == "blue"  ? c.b > c.r && c.b > c.g
                                                 : c.r > c.g && c.b > c.g;
            if (!right || c.a != 255) {
                Problem(file.string() + ": middle of the table is not opaque " + name);
            }
        }
    }
}

void CheckSounds(const fs::path& root) {
    for (const char* name :
         {"ButtonClick", "CardDistribute", "CardThrow", "PlayerTurn", "WrongMoveNotification"}) {
        const fs::path file = root / "Sounds" / (std::string(name) + ".wav");
        const auto wave = Tools::WaveProbe::Load(file);
        if (!wave) {
            Problem(file.string() + ": missing or not a plain 44-byte-header WAV");
            continue;
        }
        if (wave->format != 1 || wave->channels != 1 || wave->bitsPerSample != 16 ||
            wave->sampleRate != 44100) {
            // There is no skip here, so a sound in the wrong format still gets its length and
            // level checked.
            Problem(file.string() + ": expected 16-bit mono PCM at 44100 Hz");
        }
        // Uses the expected rate and one channel, not the values in the header: 22050 samples
        // count as half a second.
        const double seconds = static_cast<double>(wave->samples.size()) / 44100.0;
        int peak = 0;
        for (std::int16_t s : wave->samples) {
            // Widening to int first matters for -32768, whose absolute value does not fit in 16
            // bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // Treating a peak of 0 as 1 avoids the logarithm of zero; silence then comes out near -90
        // dB and fails the lower limit. The accepted peaks run from 8231 to 23197, and 16384 is
        // about -6 dB.
        const double peakDb = 20.0 * std::log10(std::max(peak, 1) / 32767.0);
        if (seconds < 0.02 || seconds > 1.0 || peakDb < -12.0 || peakDb > -3.0) {
            Problem(file.string() + ": expected 20 ms to 1 s peaking between -12 and -3 dBFS");
        }
        // A sound that starts or stops away from zero clicks when played.
        const int edge = wave->samples.empty() ? 0
                                               : std::max(std::abs(static_cast<int>(wave->samples.front())),
                                                          std::abs(static_cast<int>(wave->samples.back())));
        // About one per cent of full scale, 32767. An empty sound counts as 0 here and is caught
        // by the length check instead.
        if (edge > 327) {
            Problem(file.string() + ": starts or ends away from silence");
        }
    }
}

// Every manifest entry exists with its size, and every baked file is in the manifest.
void CheckManifest(const fs::path& root) {
    std::ifstream in(root / "manifest.json");
    // With exceptions turned off, a missing or malformed file yields a discarded value, which the
    // next test handles.
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded() || !manifest.contains("files")) {
        Problem("manifest.json is missing or unreadable");
        // Stops here because with nothing listed, every file in the folders would be reported as
        // unlisted.
        return;
    }
    std::set<std::string> listed;
    for (const nlohmann::json& entry : manifest["files"]) {
        const std::string path = entry.value("path", "");
        listed.insert(path);
        std::error_code error;
        // The error_code form records a missing file instead of throwing, so the remaining entries
        // are still checked. The size means nothing when error is set, hence the order of the test
        // below.
        const auto size = fs::file_size(root / path, error);
        if (error || size != entry.value("bytes", std::uintmax_t{0})) {
            Problem("manifest.json: " + path + " is missing or has another size");
        }
    }
    for (const char* folder : {"CardResources", "Backgrounds", "UI", "Icons", "Sounds", "Fonts"}) {
        if (!fs::is_directory(root / folder)) {
            Problem(std::string("missing folder ") + folder);
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            // Forward slashes on every platform, relative to the root: the form the manifest's
            // paths must have to match.
            const std::string path = fs::relative(entry.path(), root).generic_string();
            // Directories also turn up in the recursive walk and are passed over. Files directly
            // in the root, such as the manifest itself, are not visited.
            if (entry.is_regular_file() && !listed.count(path)) {
                Problem("manifest.json does not list " + path);
            }
        }
    }
    for (const char* font : {"Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf"}) {
        // Looking in the manifest is enough, since the first loop has already checked each listed
        // file on disk.
        if (!listed.count(font)) {
            Problem(std::string("missing ") + font);
        }
    }
}

}  // namespace

// Exits with 2 for wrong usage, 1 when any check reported a problem and 0 otherwise. The checks do
// not depend on each other's results.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: asset-check ASSET_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    CheckManifest(root);
    CheckCardBases(root);
    CheckCardComponents(root);
    CheckBackgrounds(root);
    CheckSounds(root);
    SDL_Quit();
    if (gProblems > 0) {
        std::fprintf(stderr, "asset-check: %d problem(s) in %s\n", gProblems, root.c_str());
        return 1;
    }
    std::printf("asset-check: %s is complete\n", root.c_str());
    return 0;
}
