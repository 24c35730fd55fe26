// The engine drawing what the table draws through the real SDL driver
// (software renderer, offscreen at 1280 x 720, 1920 x 1080 and 2560 x 1440):
// the felt and 52 face-up cards moving or turning, with the median and p99 of
// a frame, beside the floor measured in the same run (a full-screen copy of a
// frame and 52 pre-composed cards copied without scaling, or turned); how long
// it takes from nothing to the first drawn frame, and the memory it holds.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/FaceUpDeck.h"
#include "platform/Application.h"
#include "platform/elements/Image.h"
#include "platform/sdl/SdlDriver.h"
#include "platform/sdl/SdlTurnedCopy.h"
#include "presentation/CardArt.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/CardWidget.h"

namespace {

using namespace Playing;

std::string DataFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "pellmara-engine-bench";
    std::filesystem::create_directories(folder);
    return folder.string();
}

constexpr int CARD_WIDTH = 193;  // layout units of the card template, on the 1920-wide canvas
constexpr int CARD_HEIGHT = 242;
constexpr int DECK = 52;

// The engine and the card art the deck is drawn with (the art goes first: it is declared last).
struct BenchApp {
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<CardArt> art;

    platform::Application* operator->() const { return app.get(); }
    platform::Application& operator*() const { return *app; }
    explicit operator bool() const { return app != nullptr; }
};

BenchApp MakeApp(int width = 1920, int height = 1080) {
    std::string error;
    auto driver = platform::SdlDriver::Create(platform::SdlDriverOptions::Offscreen(width, height), error);
    if (!driver) {
        return {};
    }
    platform::ApplicationOptions options;
    options.dataFolder = DataFolder();
    BenchApp bench;
    bench.app = std::make_unique<platform::Application>(std::move(driver), options);
    bench.art = std::make_unique<CardArt>(bench.app->GetResources());
    return bench;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// The felt as the table shows it: the whole canvas.
void AddFelt(platform::Application& app) {
    platform::Element& felt = app.SceneRoot().AddChild("Felt");
    felt.SetSize(app.GetStage().CanvasSize());
    felt.AddComponent<platform::Image>().SetSprite(app.GetResources().LoadSprite("Backgrounds/red.png"));
}

// Median and p99 of the frame times, in milliseconds, as counters.
void ReportFrames(benchmark::State& state, std::vector<double> milliseconds) {
    if (milliseconds.empty()) {
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] =
        milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// state.range(0): 1 turns every card a little more each frame, 0 only moves
// them; range(1) x range(2): the frame in pixels.
void BM_FrameWith52MovingCards(benchmark::State& state) {
    const bool turning = state.range(0) != 0;
    auto app = MakeApp(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    if (!app) {
        state.SkipWithError("no SDL driver");
        return;
    }
    AddFelt(*app);
    auto cards = CardBench::DealFaceUp(*app);
    app->RunFrame();
    int frame = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ++frame;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const float phase = static_cast<float>(frame) * 0.05f + static_cast<float>(i) * 0.4f;
            cards[i]->Element().SetPosition({std::cos(phase) * 700.0f, std::sin(phase * 1.3f) * 350.0f});
            if (turning) {
                cards[i]->Element().SetRotationZ(static_cast<float>((frame + static_cast<int>(i)) % 360));
            }
        }
        app->RunFrame();
        times.push_back(MillisecondsSince(start));
    }
    ReportFrames(state, std::move(times));
    state.counters["rendered"] = static_cast<double>(app->RenderedFrames());
    state.counters["rss_MiB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_FrameWith52MovingCards)
    ->ArgNames({"turning", "w", "h"})
    ->ArgsProduct({{0, 1}, {1280}, {720}})
    ->ArgsProduct({{0, 1}, {1920}, {1080}})
    ->ArgsProduct({{0, 1}, {2560}, {1440}})
    ->Unit(benchmark::kMillisecond);

// The floor of the same frame on the same software renderer: the frame copied
// whole without blending, then one pre-composed card at its on-screen size
// copied 52 times, blended for its corners; turned (range(0) = 1) from its
// pixels in memory by the turning copy the driver uses (SdlTurnedCopy).
void BM_FrameFloor(benchmark::State& state) {
    const bool turning = state.range(0) != 0;
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Texture* frameTexture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    const float pixelsPerUnit = static_cast<float>(width) / 1920.0f;
    const int cardW = static_cast<int>(static_cast<float>(CARD_WIDTH) * pixelsPerUnit);
    const int cardH = static_cast<int>(static_cast<float>(CARD_HEIGHT) * pixelsPerUnit);
    SDL_Texture* card =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, cardW, cardH);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                      0xFF8A1E2Au);
    SDL_UpdateTexture(frameTexture, nullptr, pixels.data(), width * 4);
    SDL_UpdateTexture(card, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(frameTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(card, SDL_BLENDMODE_BLEND);
    int frame = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ++frame;
        SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
        for (int i = 0; i < DECK; ++i) {
            const float phase = static_cast<float>(frame) * 0.05f + static_cast<float>(i) * 0.4f;
            const SDL_Rect at{
                width / 2 + static_cast<int>(std::cos(phase) * 700.0f * pixelsPerUnit) - cardW / 2,
                height / 2 + static_cast<int>(std::sin(phase * 1.3f) * 350.0f * pixelsPerUnit) - cardH / 2,
                cardW, cardH};
            const platform::TurnedDraw turned{
                {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                 static_cast<float>(at.h)},
                {static_cast<float>(cardW) / 2.0f, static_cast<float>(cardH) / 2.0f},
                static_cast<double>((frame + i) % 360),
                {255, 255, 255, 255},
                false};
            if (turning && platform::SdlTurnedCopy::Takes(surface, {cardW, cardH}, turned)) {
                SDL_RenderFlush(renderer);
                platform::SdlTurnedCopy::Draw(surface, {0, 0, width, height}, {pixels.data(), cardW, cardH},
                                              turned);
            } else if (turning) {
                SDL_RenderCopyEx(renderer, card, nullptr, &at, (frame + i) % 360, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_RenderCopy(renderer, card, nullptr, &at);
            }
        }
        SDL_RenderPresent(renderer);
        times.push_back(MillisecondsSince(start));
    }
    ReportFrames(state, std::move(times));
    SDL_DestroyTexture(card);
    SDL_DestroyTexture(frameTexture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_FrameFloor)
    ->ArgNames({"turning", "w", "h"})
    ->ArgsProduct({{0, 1}, {1280}, {720}})
    ->ArgsProduct({{0, 1}, {1920}, {1080}})
    ->ArgsProduct({{0, 1}, {2560}, {1440}})
    ->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto app = MakeApp();
        if (!app) {
            state.SkipWithError("no SDL driver");
            return;
        }
        CardBench::DealFaceUp(*app);
        app->RunFrame();
        benchmark::DoNotOptimize(app->RenderedFrames());
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
