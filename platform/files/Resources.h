#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Driver.h"
#include "platform/elements/Sprite.h"

namespace platform {

// The packaged assets: images, sound clips and fonts, found by resource name
// (a path relative to the asset folder, e.g. "Backgrounds/red.png"). Every
// resource is loaded once and kept; a failure is logged and gives an invalid
// value, and is remembered so it is not retried every frame.
class Resources {
public:
    static constexpr const char* REGULAR_FONT = "Fonts/DejaVuSans.ttf";
    static constexpr const char* BOLD_FONT = "Fonts/DejaVuSans-Bold.ttf";
    static constexpr const char* SYSTEM_FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/";

    Resources(Driver& driver, std::string assetRoot);

    // PELLMARA_ASSETS from the environment, else the installed asset folder
    // beside the running program, else the build's asset folder.
    static std::string DefaultAssetRoot();
    // The asset folder of a program installed in `executableFolder` (share/pellmara
    // next to its bin/), when one is there.
    static std::optional<std::string> InstalledAssetRoot(const std::filesystem::path& executableFolder);

    const std::string& AssetRoot() const { return mAssetRoot; }
    std::string PathOf(std::string_view name) const;
    // The file an image name loads from: PathOf, or the same name as .webp when
    // only that is there.
    std::string ImagePathOf(std::string_view name) const { return ImagePathIn(mAssetRoot, name); }
    // ImagePathOf in the asset folder `root`, before there are Resources.
    static std::string ImagePathIn(const std::string& root, std::string_view name);
    bool Exists(std::string_view name) const;

    static constexpr ImageHandle CHECKED_IMAGE{0xFFFFFFFFu};
    Sprite LoadSprite(const std::string& name);
    // Between BeginTrial and EndTrial an image not loaded yet is only checked
    // (Driver::CheckImage): a check that builds something to see that it can
    // be built keeps no pixels. Such a sprite has CHECKED_IMAGE for its image,
    // which draws nothing, and is forgotten at EndTrial.
    void BeginTrial() { mTrialLoads.emplace(); }
    void EndTrial();
    // Every image of a folder (png, jpg, bmp), in file-name order.
    std::vector<Sprite> LoadAllFromFolder(const std::string& folder);
    // The image file names of a directory, sorted byte-wise; empty when the
    // directory does not exist.
    static std::vector<std::string> ListImageFiles(const std::string& directory);

    ClipInfo LoadClip(const std::string& name);

    // DejaVu Sans at a pixel size, from the asset folder or else from the system.
    FontInfo GetFont(int pixelSize, FontStyle style);
    std::string FontPath(FontStyle style) const;

    // Reads a text file of the asset folder; none when it cannot be read.
    std::optional<std::string> ReadText(const std::string& name) const;

    Driver& GetDriver() const { return mDriver; }

private:
    Driver& mDriver;
    std::string mAssetRoot;
    std::map<std::string, Sprite, std::less<>> mSprites;
    std::optional<std::vector<std::string>> mTrialLoads;  // names checked in the trial under way
    std::map<std::string, ClipInfo, std::less<>> mClips;
    std::map<std::pair<int, FontStyle>, FontInfo> mFonts;
    std::set<std::string> mFontsWarned;
};

}  // namespace platform
