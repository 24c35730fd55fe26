// The web floor: the least an SDL2 page does to show a frame (the canvas, the
// default renderer, one cleared frame), built with the game's toolchain and
// flags; it marks that moment as the game's page does (window.pellmara).
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

// clang-format off
EM_JS(void, minimal_page_first_frame, (), {
    var page = (window.pellmara = window.pellmara || {});
    page.firstFrameAt = performance.now();
    page.state = 'running';
    page.heapBytes = function() { return HEAP8.length; };
});
// clang-format on

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal page: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "minimal page: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    minimal_page_first_frame();
    return 0;
}
