#pragma once

#include <string>
#include <vector>

namespace platform {

// How the SDL driver starts.
struct SdlDriverOptions {
    // Window size in screen points, or the offscreen surface's size in pixels.
    int width = 1280;
    int height = 720;
    // No window at all: a software renderer draws into a surface of width x
    // height, so render tests and screenshots run without a display.
    bool offscreen = false;
    // A window that is created but never shown (tests on a real display).
    bool hiddenWindow = false;
    // Skip the GPU renderer even when one is available.
    bool softwareRenderer = false;
    bool vsync = true;
    // A GPU window's back buffer is gone once presented: with this on, frames
    // are drawn into a texture first so the last one can be read back (and
    // saved); the program's own window reads nothing and leaves it off.
    bool readableFrames = true;
    // Open the audio device; when off (or when there is none) sound is silent.
    bool audio = true;
    // Open it when the second frame begins, the first being shown, rather
    // than before the first.
    bool audioAfterFirstFrame = false;
    // Open the first haptic device when there is one.
    bool haptics = true;
    // The window icon; when empty, <assetFolder>/Icons/app-64.png if that exists.
    std::string iconPath;
    std::string assetFolder;
    // Image files decoded on a worker thread while the window opens (the first
    // scene's pictures); loading one of them then takes the decoded pixels.
    std::vector<std::string> prefetchImages;

    // The options for an offscreen driver of `pixelWidth` x `pixelHeight`.
    static SdlDriverOptions Offscreen(int pixelWidth, int pixelHeight) {
        SdlDriverOptions options;
        options.width = pixelWidth;
        options.height = pixelHeight;
        options.offscreen = true;
        options.audio = false;
        options.haptics = false;
        return options;
    }
};

}  // namespace platform
