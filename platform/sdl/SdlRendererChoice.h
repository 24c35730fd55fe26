#pragma once

#include <string>

namespace platform {

// Which renderer a window gets when the player named none. Without a graphics
// device the GPU renderer is the GL stack rasterising in software: it loads
// thirty more libraries (LLVM among them), takes about 100 MB more and burns
// several times the CPU of SDL's own software renderer for the same 2D frame.
// Such machines (virtual machines, remote desktops, Xvfb) get the software
// renderer.
struct SdlRendererChoice {
    // What the player (or the system) asked for.
    std::string namedDriver;          // SDL's render-driver hint, empty when unset
    bool glForcedToSoftware = false;  // LIBGL_ALWAYS_SOFTWARE set and not "0"
    bool hasGraphicsDevice = true;    // a render node of a GPU can be opened

    static SdlRendererChoice FromSystem();
    // `deviceFolder` holds the kernel's render nodes (renderD128, ...).
    static bool HasGraphicsDeviceIn(const std::string& deviceFolder);

    bool UsesSoftware() const;
};

}  // namespace platform
