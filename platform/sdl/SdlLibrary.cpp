#include "platform/sdl/SdlLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace platform {

namespace {

int& LiveLibraries() {
    static int count = 0;
    return count;
}

void SetProcessHints() {
    // Linear filtering: scaled card art and rotated images stay smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touch and mouse are translated separately; no fake events either way.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A card game has no reason to switch off the desktop compositor.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

}  // namespace

std::unique_ptr<SdlLibrary> SdlLibrary::Start(bool video, std::string& error) {
    SetProcessHints();
    const Uint32 subsystems = SDL_INIT_EVENTS | SDL_INIT_TIMER | (video ? SDL_INIT_VIDEO : 0u);
    if (SDL_InitSubSystem(subsystems) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        SDL_QuitSubSystem(subsystems);
        return nullptr;
    }
    // Dropped files carry memory the application must free; we take none.
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    ++LiveLibraries();
    return std::make_unique<SdlLibrary>(Token{}, subsystems);
}

SdlLibrary::SdlLibrary(Token, unsigned subsystems) : mSubsystems(subsystems) {}

SdlLibrary::~SdlLibrary() {
    TTF_Quit();
    SDL_QuitSubSystem(mSubsystems);
    if (--LiveLibraries() == 0) {
        SDL_Quit();
    }
}

}  // namespace platform
