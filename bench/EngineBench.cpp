// The engine drawing the deck through the real SDL backend (software renderer,
// offscreen at 1920 x 1080): what one frame costs while all 52 cards move, how
// long it takes from nothing to the first drawn frame, and the memory it holds.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/CardWidget.h"
#include "rules/CardGenerator.h"

namespace {

using namespace Playing;

std::string DataFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "pellmara-engine-bench";
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::unique_ptr<platform::Application> MakeApp() {
    std::string error;
    auto backend = platform::SdlBackend::Create(platform::SdlBackendOptions::Offscreen(1920, 1080), error);
    if (!backend) {
        return nullptr;
    }
    platform::ApplicationOptions options;
    options.dataFolder = DataFolder();
    auto app = std::make_unique<platform::Application>(std::move(backend), options);
    CardSpriteLoader::Install(app->GetResources());
    return app;
}

std::vector<CardWidget*> DealFaceUp(platform::Application& app) {
    std::vector<CardWidget*> cards;
    for (const auto& id : CardGenerator::GetInstance().CardStringList) {
        platform::Element* element = app.Layouts().Instantiate(CardWidget::TEMPLATE, app.SceneRoot());
        if (element == nullptr) {
            break;
        }
        auto& card = element->AddComponent<CardWidget>(app.GetResources());
        card.SetString(id);
        card.ShowFrontPanel();
        cards.push_back(&card);
    }
    return cards;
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

// state.range(0): 1 turns every card a little more each frame, 0 only moves them.
void BM_FrameWith52MovingCards(benchmark::State& state) {
    const bool turning = state.range(0) != 0;
    auto app = MakeApp();
    if (!app) {
        state.SkipWithError("no SDL backend");
        return;
    }
    auto cards = DealFaceUp(*app);
    app->RunFrame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const float phase = static_cast<float>(frame) * 0.05f + static_cast<float>(i) * 0.4f;
            cards[i]->Element().SetPosition({std::cos(phase) * 700.0f, std::sin(phase * 1.3f) * 350.0f});
            if (turning) {
                cards[i]->Element().SetRotationZ(static_cast<float>((frame + static_cast<int>(i)) % 360));
            }
        }
        app->RunFrame();
    }
    state.counters["rendered"] = static_cast<double>(app->RenderedFrames());
    state.counters["rss_MiB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
    CardGenerator::SetArtSource({});
}
BENCHMARK(BM_FrameWith52MovingCards)->ArgName("turning")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto app = MakeApp();
        if (!app) {
            state.SkipWithError("no SDL backend");
            return;
        }
        DealFaceUp(*app);
        app->RunFrame();
        benchmark::DoNotOptimize(app->RenderedFrames());
        CardGenerator::SetArtSource({});
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
