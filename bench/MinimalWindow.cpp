// The start-up floor: the least an SDL2 program does to show a frame - a window
// as the game opens it, the renderer the game would choose on this machine
// (platform/sdl/SdlRendererChoice, compiled in: without a graphics device SDL's
// software renderer on the window's own framebuffer, as the game draws), one
// frame cleared to the felt's red (not black, so that the start-up bench sees
// it arrive on an empty screen) - reporting that moment as the game does
// (PELLMARA_FIRST_FRAME_FD), then waiting to be ended.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "platform/sdl/SdlRendererChoice.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    const bool software = platform::SdlRendererChoice::FromSystem().UsesSoftware();
    if (software) {
        // As the game does: left to itself SDL puts the framebuffer on a GL context.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const Uint32 flags =
        software ? SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE
                 : SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (renderer == nullptr && window != nullptr && !software) {
        // The game's fallback too.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 138, 30, 42, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (const char* fd = std::getenv("PELLMARA_FIRST_FRAME_FD")) {
        const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        const std::string line = std::to_string(now.count()) + "\n";
        if (::write(std::atoi(fd), line.data(), line.size()) < 0) {
            return 1;
        }
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event) == 1 && event.type != SDL_QUIT) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
