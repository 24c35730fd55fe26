/*
 * Looks assets up by name: each loader searches its own map first, asks the driver on a miss and
 * stores the answer even when the handle is invalid. PathOf turns names into paths, while images
 * go through ImagePathIn, which may choose a WebP file instead. During a trial LoadSprite also
 * notes the names it adds, and EndTrial removes exactly those. File-system checks take an
 * error_code, so an unreachable path counts as absent instead of throwing.
 */
#include "platform/files/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/core/MyLogger.h"
#include "platform/device/UserNotice.h"

#ifndef PELLMARA_ASSET_DIR
// A relative fallback, resolved against the working directory.
#define PELLMARA_ASSET_DIR "assets"
#endif
#ifndef PELLMARA_INSTALLED_ASSETS
#define PELLMARA_INSTALLED_ASSETS "../share/pellmara"
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsImageFile(const fs::path& path) {
    std::string extension = path.extension().string();
    // Lower-casing makes "RED.PNG" count as an image. The unsigned char parameter matters because
    // tolower is undefined for negative char values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".bmp" ||
           extension == ".webp";
}

// An empty path stays empty: adding a slash would turn names relative to the working directory
// into paths from the file-system root.
std::string WithTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

}  // namespace

Resources::Resources(Driver& driver, std::string assetRoot)
    : mDriver(driver), mAssetRoot(WithTrailingSlash(std::move(assetRoot))) {}

std::string Resources::DefaultAssetRoot() {
    // A variable that is set but empty counts as not set.
    if (const char* fromEnvironment = std::getenv("PELLMARA_ASSETS"); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    std::error_code error;
    // On Linux this link names the running program, so the result does not depend on the working
    // directory. Where it cannot be read, the build's folder is used.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        if (auto installed = InstalledAssetRoot(executable.parent_path())) {
            return *installed;
        }
    }
    return PELLMARA_ASSET_DIR;
}

// With the default setting, /usr/bin joins to /usr/bin/../share/pellmara, which normalizes to
// /usr/share/pellmara without touching the disk. An absolute setting replaces the executable's
// folder altogether.
std::optional<std::string> Resources::InstalledAssetRoot(const std::filesystem::path& executableFolder) {
    // The baker's manifest marks a complete asset folder; a build tree has none beside its program.
    const fs::path root = (executableFolder / PELLMARA_INSTALLED_ASSETS).lexically_normal();
    std::error_code error;
    if (!fs::is_regular_file(root / "manifest.json", error)) {
        return std::nullopt;
    }
    return root.string();
}

std::string Resources::PathOf(std::string_view name) const {
    if (!name.empty() && name.front() == '/') {
        return std::string(name);  // already a file-system path
    }
    return mAssetRoot + std::string(name);
}

// Goes through the image lookup, so a .png name also exists when only its .webp is there.
bool Resources::Exists(std::string_view name) const {
    std::error_code error;
    return fs::exists(ImagePathOf(name), error);
}

std::string Resources::ImagePathIn(const std::string& root, std::string_view name) {
    std::string path = !name.empty() && name.front() == '/' ? std::string(name)
                                                            : WithTrailingSlash(root) + std::string(name);
    // An installed program ships its large opaque images (the felts) as lossless
    // WebP under the same name with another extension: the same pixels, a third smaller.
    if (path.ends_with(".png")) {
        std::error_code error;
        if (!fs::exists(path, error)) {
            // Cuts the four characters of ".png", so "red.png" becomes "red.webp". When neither
            // file exists the .png path is returned.
            std::string webp = path.substr(0, path.size() - 4) + ".webp";
            if (fs::exists(webp, error)) {
                return webp;
            }
        }
    }
    return path;
}

Sprite Resources::LoadSprite(const std::string& name) {
    if (const auto it = mSprites.find(name); it != mSprites.end()) {
        return it->second;
    }
    ImageInfo info;
    if (mTrialLoads) {
        // Reached only when the map has no entry, so images loaded before the trial survive
        // EndTrial. The name is noted before the check, so a failed check is forgotten too and the
        // image can be loaded properly later.
        mTrialLoads->push_back(name);
        if (const auto size = mDriver.CheckImage(ImagePathOf(name))) {
            info = {CHECKED_IMAGE, *size};
        }
    } else {
        info = mDriver.LoadImage(ImagePathOf(name));
    }
    Sprite sprite{info.handle, info.size, name, std::nullopt};
    if (!info.handle.IsValid()) {
        Game::MyLogger::LogError(this, [&] { return "Image not loaded: " + PathOf(name); });
    }
    mSprites.emplace(name, sprite);
    return sprite;
}

void Resources::EndTrial() {
    if (!mTrialLoads) {
        return;
    }
    for (const std::string& name : *mTrialLoads) {
        mSprites.erase(name);
    }
    mTrialLoads.reset();
}

std::vector<Sprite> Resources::LoadAllFromFolder(const std::string& folder) {
    std::vector<Sprite> sprites;
    const std::string prefix = WithTrailingSlash(folder);
    for (const std::string& file : ListImageFiles(PathOf(folder))) {
        // The prefixed name, such as "Backgrounds/red.png", is the same key a direct LoadSprite
        // call uses, so both share one entry. Images that fail are left out of the result.
        Sprite sprite = LoadSprite(prefix + file);
        if (sprite.IsValid()) {
            sprites.push_back(std::move(sprite));
        }
    }
    return sprites;
}

std::vector<std::string> Resources::ListImageFiles(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // A directory that cannot be opened sets the error at once and the loop never runs; a failed
    // increment ends it with the names found so far.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && IsImageFile(it->path())) {
            names.push_back(it->path().filename().string());
        }
    }
    // Directory iteration has no defined order, so sorting is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

ClipInfo Resources::LoadClip(const std::string& name) {
    if (const auto it = mClips.find(name); it != mClips.end()) {
        return it->second;
    }
    const ClipInfo clip = mDriver.LoadClip(PathOf(name));
    if (!clip.handle.IsValid()) {  // said once: the failure is remembered below
        UserNotice::Warn(this, "Sound not loaded: " + PathOf(name) + "; the game plays on without it");
    }
    mClips.emplace(name, clip);
    return clip;
}

std::string Resources::FontPath(FontStyle style) const {
    const std::string packaged = PathOf(style == FontStyle::Bold ? BOLD_FONT : REGULAR_FONT);
    std::error_code error;
    if (fs::exists(packaged, error)) {
        return packaged;
    }
    // Keeps only the file name: "Fonts/DejaVuSans.ttf" becomes
    // "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf". That file is not checked here, so its
    // absence shows only when GetFont loads it.
    return std::string(SYSTEM_FONT_FOLDER) + fs::path(packaged).filename().string();
}

FontInfo Resources::GetFont(int pixelSize, FontStyle style) {
    const auto key = std::make_pair(pixelSize, style);
    if (const auto it = mFonts.find(key); it != mFonts.end()) {
        return it->second;
    }
    const std::string path = FontPath(style);
    const FontInfo font = mDriver.LoadFont(path, pixelSize, style);
    // Fonts are stored by size and style but warned about by path: a missing font asked for in
    // five sizes is tried five times and reported once.
    if (!font.handle.IsValid() && mFontsWarned.insert(path).second) {
        UserNotice::Warn(this, "Font not loaded: " + path + "; text in it is not shown");
    }
    mFonts.emplace(key, font);
    return font;
}

// Nothing is stored, so each call reads the file again. An empty file gives an empty string, not
// nullopt.
std::optional<std::string> Resources::ReadText(const std::string& name) const {
    std::ifstream file(PathOf(name), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace platform
