/*
 * Decides between SDL's software renderer and a GPU one from three facts gathered up front: a
 * named driver, a Mesa environment override and a usable render node. Gathering is separate from
 * deciding, so the decision depends only on the struct's fields.
 */
#include "platform/sdl/SdlRendererChoice.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace {

[[maybe_unused]] constexpr const char* RENDER_NODE_FOLDER = "/dev/dri";  // desktop Linux only
constexpr const char* RENDER_NODE_PREFIX = "renderD";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

SdlRendererChoice SdlRendererChoice::FromSystem() {
    SdlRendererChoice choice;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);  // the environment, or set by the program
    choice.namedDriver = driver != nullptr ? driver : "";
    const std::string forced = Environment("LIBGL_ALWAYS_SOFTWARE");
    choice.glForcedToSoftware = !forced.empty() && forced != "0";
#if defined(__linux__) && !defined(__ANDROID__)
    choice.hasGraphicsDevice = HasGraphicsDeviceIn(RENDER_NODE_FOLDER);
#else
    choice.hasGraphicsDevice = true;  // phones have a GPU; elsewhere the render nodes are not Linux's
#endif
    return choice;
}

// A missing or unreadable folder sets the error code instead of throwing, and the answer is then
// false.
bool SdlRendererChoice::HasGraphicsDeviceIn(const std::string& deviceFolder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(deviceFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The name must begin with the prefix, so renderD128 counts and card0 does not. A node
        // this user may not both read and write is passed over.
        if (name.rfind(RENDER_NODE_PREFIX, 0) == 0 && ::access(it->path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return false;
}

// A named driver settles it alone: "opengl" gives false even with no graphics device.
bool SdlRendererChoice::UsesSoftware() const {
    if (!namedDriver.empty()) {
        return SDL_strcasecmp(namedDriver.c_str(), "software") == 0;
    }
    return glForcedToSoftware || !hasGraphicsDevice;
}

}  // namespace platform
