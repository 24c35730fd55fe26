// 52 face-up cards moving over the felt, drawn by the engine through the web
// driver (WebGL in a canvas), as engine_bench draws them on the desktop's
// software renderer (BM_FrameWith52MovingCards): each display frame moves them
// and draws one frame, timed until the browser has drawn it (one pixel read
// back waits for the drawing). After a warm-up the page tells the median and
// p99 of the frames (window.pellmara.cardFrames); bench/web/web-bench.js reads it.
#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/FaceUpDeck.h"
#include "platform/Application.h"
#include "platform/elements/Image.h"
#include "platform/web/WebDriver.h"
#include "platform/web/WebPage.h"
#include "presentation/CardArt.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/CardWidget.h"

namespace {

using namespace Playing;

constexpr int WARM_UP_FRAMES = 30;
constexpr std::size_t TIMED_FRAMES = 300;

// clang-format off
EM_JS(void, cards_page_report, (double median, double p99, double submit), {
    var page = (window.pellmara = window.pellmara || {});
    page.cardFrames = {medianMs: median, p99Ms: p99, submitMs: submit};
});
// clang-format on

struct Bench {
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<CardArt> art;  // the app's card art, gone before the app
    std::vector<CardWidget*> cards;
    std::vector<double> frames;   // moved, drawn and waited for
    std::vector<double> submits;  // moved and handed to WebGL
    int frame = 0;
};

void AddFelt(platform::Application& app) {
    platform::Element& felt = app.SceneRoot().AddChild("Felt");
    felt.SetSize(app.GetStage().CanvasSize());
    felt.AddComponent<platform::Image>().SetSprite(app.GetResources().LoadSprite("Backgrounds/red.png"));
}

// The cards' paths are engine_bench's: each its own ellipse over the felt.
void MoveCards(Bench& bench) {
    for (std::size_t i = 0; i < bench.cards.size(); ++i) {
        const float phase = static_cast<float>(bench.frame) * 0.05f + static_cast<float>(i) * 0.4f;
        bench.cards[i]->Element().SetPosition({std::cos(phase) * 700.0f, std::sin(phase * 1.3f) * 350.0f});
    }
}

double Percentile(std::vector<double> values, std::size_t percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

void Report(const Bench& bench) {
    const double median = Percentile(bench.frames, 50);
    const double p99 = Percentile(bench.frames, 99);
    const double submit = Percentile(bench.submits, 50);
    std::printf("cards page: %zu cards: median %.2f ms, p99 %.2f ms (handed to WebGL in %.2f ms)\n",
                bench.cards.size(), median, p99, submit);
    cards_page_report(median, p99, submit);
}

void OnDisplayFrame(void* data) {
    auto& bench = *static_cast<Bench*>(data);
    const double start = emscripten_get_now();
    ++bench.frame;
    MoveCards(bench);
    bench.app->RunFrame();
    const double submitted = emscripten_get_now();
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits until the frame is drawn
    if (bench.frame > WARM_UP_FRAMES) {
        bench.frames.push_back(emscripten_get_now() - start);
        bench.submits.push_back(submitted - start);
    }
    if (bench.frames.size() == TIMED_FRAMES) {
        Report(bench);
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int main() {
    platform::SdlDriverOptions options;
    options.assetFolder = platform::WebDriver::ASSET_FOLDER;
    std::string error;
    auto driver = platform::WebDriver::Create(options, error);
    if (!driver) {
        std::fprintf(stderr, "cards page: cannot start the display: %s\n", error.c_str());
        return 1;
    }
    platform::ApplicationOptions appOptions;
    appOptions.assetFolder = platform::WebDriver::ASSET_FOLDER;
    appOptions.dataFolder = platform::WebDriver::DATA_FOLDER;
    // Lives with the page: the browser's frame callback holds the only way to it.
    auto* bench = new Bench;
    bench->app = std::make_unique<platform::Application>(std::move(driver), appOptions);
    bench->art = std::make_unique<CardArt>(bench->app->GetResources());
    AddFelt(*bench->app);
    bench->cards = CardBench::DealFaceUp(*bench->app);
    bench->app->RunFrame();
    // As the game's page tells it (which also brings in what SDL's web code needs of emscripten).
    platform::WebPage::ReportState("running", 0);
    platform::WebPage::ReportFirstFrame();
    emscripten_set_main_loop_arg(&OnDisplayFrame, bench, 0, false);
    return 0;
}
