/*
 * Writes the baked files below one root folder and keeps a list of what was written. Each save
 * creates the parent folders, writes the file, throws if that fails, and only then records the
 * relative path. The list is shared between threads and guarded by a mutex, while the file work
 * itself runs outside the lock. Clearing belongs before the first save and the manifest after the
 * last one.
 */
#include "tools/asset-baker/OutputFolder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "tools/asset-baker/SdlHandles.h"

namespace Tools {
namespace {

// Only these folders are emptied before a bake. A new top-level folder has to be added here, or
// files from earlier bakes will linger in it.
const char* const BAKED_FOLDERS[] = {"CardResources", "Backgrounds", "UI", "Icons", "Sounds", "Fonts", "Ads"};

// The surface borrows the pixels without copying them, so `rgba` must outlive it and must not be
// resized meanwhile.
SurfaceHandle SurfaceOf(std::vector<unsigned char>& rgba, int width, int height) {
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4,
                                                             SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    }
    return surface;
}

}  // namespace

OutputFolder::OutputFolder(std::filesystem::path root) : mRoot(std::move(root)) {}

void OutputFolder::ClearBakedFolders() const {
    // A folder that does not exist is no error, so a first bake into an empty place works too.
    for (const char* folder : BAKED_FOLDERS) {
        std::filesystem::remove_all(mRoot / folder);
    }
    std::filesystem::remove(mRoot / "manifest.json");
}

std::filesystem::path OutputFolder::Prepare(const std::string& relative) const {
    const std::filesystem::path path = mRoot / relative;
    // Does nothing when the folder is already there, so each save can call it.
    std::filesystem::create_directories(path.parent_path());
    return path;
}

void OutputFolder::Record(const std::string& relative) {
    // Bakers save from more than one thread at a time.
    const std::lock_guard lock(mMutex);
    mWritten.push_back(relative);
}

void OutputFolder::SavePng(const std::string& relative, const Canvas& canvas) {
    const std::filesystem::path path = Prepare(relative);
    // Declared before the surface that points into it, so it is destroyed after it.
    std::vector<unsigned char> rgba = canvas.ToRgba8();
    SurfaceHandle surface = SurfaceOf(rgba, canvas.Width(), canvas.Height());
    if (canvas.IsOpaque()) {
        // Full-screen art has no transparency: three channels make a quarter smaller file.
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0));
        if (!surface) {
            throw std::runtime_error(std::string("cannot convert a surface: ") + SDL_GetError());
        }
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
    }
    // Reached only after a successful write, so a failed file never enters the manifest.
    Record(relative);
}

void OutputFolder::SaveBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = Prepare(relative);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk shows up in the check below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    Record(relative);
}

void OutputFolder::CopyFile(const std::filesystem::path& source, const std::string& relative) {
    const std::filesystem::path path = Prepare(relative);
    std::error_code error;
    // The error code form does not throw for a failed copy, which lets the message below name both
    // paths.
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        throw std::runtime_error("cannot copy " + source.string() + " to " + path.string() + ": " +
                                 error.message());
    }
    Record(relative);
}

std::size_t OutputFolder::FileCount() const {
    const std::lock_guard lock(mMutex);
    return mWritten.size();
}

void OutputFolder::WriteManifest() const {
    std::vector<std::string> files;
    {
        // Copied under the lock, so that sorting and reading the disk do not hold up a thread that
        // is saving.
        const std::lock_guard lock(mMutex);
        files = mWritten;
    }
    // Threads record in whatever order they finish; sorting makes the manifest the same for every
    // bake. A path saved twice would be listed twice.
    std::sort(files.begin(), files.end());
    const std::filesystem::path path = mRoot / "manifest.json";
    std::ofstream out(path, std::ios::trunc);
    out << "{\n  \"files\": [\n";
    // Every entry but the last gets a comma, as JSON allows none before the closing bracket. The
    // size lookup throws if a recorded file has gone.
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Our own names: plain ASCII without quotes or backslashes, so no escaping is needed.
        out << "    {\"path\": \"" << files[i]
            << "\", \"bytes\": " << std::filesystem::file_size(mRoot / files[i]) << "}"
            << (i + 1 < files.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace Tools
