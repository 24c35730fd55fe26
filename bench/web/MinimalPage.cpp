// The web floor: the least an SDL2 page does to show a frame (the canvas, the
// default renderer, one cleared frame), built with the game's toolchain and
// flags; it marks that moment as the game's page does (window.pellmara).
// With ?cards it then draws engine_bench's floor of a frame of 52 moving
// cards each display frame (the frame copied whole, one pre-made card copied
// 52 times, blended), timed as bench/web/CardsPage.cpp times the engine's.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int DECK = 52;
constexpr int CARD_WIDTH = 193;  // layout units of the card, on the 1920-wide canvas
constexpr int CARD_HEIGHT = 242;
constexpr int WARM_UP_FRAMES = 30;
constexpr std::size_t TIMED_FRAMES = 300;

// clang-format off
EM_JS(void, minimal_page_first_frame, (), {
    var page = (window.pellmara = window.pellmara || {});
    page.firstFrameAt = performance.now();
    page.state = 'running';
    page.heapBytes = function() { return HEAP8.length; };
});
EM_JS(int, minimal_page_wants_cards, (), {
    return location.search.indexOf('cards') >= 0 ? 1 : 0;
});
EM_JS(void, minimal_page_report, (double median, double p99), {
    window.pellmara.cardFrames = {medianMs: median, p99Ms: p99};
});
// clang-format on

struct CardFrames {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;
    SDL_Texture* card = nullptr;
    int width = 0;
    int height = 0;
    int cardW = 0;
    int cardH = 0;
    int count = 0;
    std::vector<double> times;
};

void DrawCards(void* data) {
    auto& bench = *static_cast<CardFrames*>(data);
    const double start = emscripten_get_now();
    ++bench.count;
    SDL_RenderCopy(bench.renderer, bench.frame, nullptr, nullptr);
    const float pixelsPerUnit = static_cast<float>(bench.width) / 1920.0f;
    for (int i = 0; i < DECK; ++i) {
        const float phase = static_cast<float>(bench.count) * 0.05f + static_cast<float>(i) * 0.4f;
        const SDL_Rect at{
            bench.width / 2 + static_cast<int>(std::cos(phase) * 700.0f * pixelsPerUnit) - bench.cardW / 2,
            bench.height / 2 + static_cast<int>(std::sin(phase * 1.3f) * 350.0f * pixelsPerUnit) -
                bench.cardH / 2,
            bench.cardW, bench.cardH};
        SDL_RenderCopy(bench.renderer, bench.card, nullptr, &at);
    }
    SDL_RenderPresent(bench.renderer);
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits until the frame is drawn
    if (bench.count > WARM_UP_FRAMES) {
        bench.times.push_back(emscripten_get_now() - start);
    }
    if (bench.times.size() == TIMED_FRAMES) {
        std::sort(bench.times.begin(), bench.times.end());
        const double median = bench.times[bench.times.size() / 2];
        const double p99 = bench.times[bench.times.size() * 99 / 100];
        std::printf("minimal page: 52 cards: median %.2f ms, p99 %.2f ms\n", median, p99);
        minimal_page_report(median, p99);
        emscripten_cancel_main_loop();
    }
}

void StartCards(SDL_Renderer* renderer) {
    auto* bench = new CardFrames;  // lives with the page
    bench->renderer = renderer;
    SDL_GetRendererOutputSize(renderer, &bench->width, &bench->height);
    const float pixelsPerUnit = static_cast<float>(bench->width) / 1920.0f;
    bench->cardW = static_cast<int>(static_cast<float>(CARD_WIDTH) * pixelsPerUnit);
    bench->cardH = static_cast<int>(static_cast<float>(CARD_HEIGHT) * pixelsPerUnit);
    bench->frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     bench->width, bench->height);
    bench->card = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    bench->cardW, bench->cardH);
    std::vector<Uint32> pixels(
        static_cast<std::size_t>(bench->width) * static_cast<std::size_t>(bench->height), 0xFF8A1E2Au);
    SDL_UpdateTexture(bench->frame, nullptr, pixels.data(), bench->width * 4);
    SDL_UpdateTexture(bench->card, nullptr, pixels.data(), bench->width * 4);
    SDL_SetTextureBlendMode(bench->frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(bench->card, SDL_BLENDMODE_BLEND);
    emscripten_set_main_loop_arg(&DrawCards, bench, 0, false);
}

}  // namespace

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
    if (minimal_page_wants_cards() != 0) {
        StartCards(renderer);
    }
    return 0;
}
