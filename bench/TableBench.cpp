// The table as a player runs it: whole autoplayed games per second on the
// headless backend (every delay and animation honoured in game time, the clock
// advanced as fast as the machine allows), and the cost of one frame while all
// 52 cards gather to the centre, drawn by the software renderer offscreen.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "common/RandomSource.h"
#include "common/TimerHelper.h"
#include "platform/Button.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/sdl/SdlBackend.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/ControllerRegistry.h"
#include "presentation/ScoreBoardContract.h"
#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "settings/AppDataManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "settings/ScreenLayoutDataController.h"
#include "table/PlayingController.h"
#include "table/TableOptions.h"

namespace {

using namespace Playing;

// A score board that only offers its buttons; the autoplayer presses them.
class BenchScoreBoard final : public Game::Dialog::BaseDialog, public IScoreBoard {
public:
    explicit BenchScoreBoard(platform::Element& owner)
        : BaseDialog(owner, Game::Screen::EnumDialogs::ScoreBoardDialog) {}
    void SetUserScoresData(const ScoreBoardDataContainer&, std::function<void(SCORE_BUTTON_EVENTS)> scoreCloseEvent,
                           bool, bool, const std::array<std::string, 4>&) override {
        platform::Element* element = Owner().FindDescendant("ButtonNewRound");
        auto* button = element ? element->GetComponent<platform::Button>() : nullptr;
        if (button == nullptr) {
            return;
        }
        button->RemoveAllListeners();
        button->AddListener([scoreCloseEvent] {
            Game::Screen::ScreenController::Instance()->CloseScreen();
            scoreCloseEvent(SCORE_BUTTON_EVENTS::NEW_ROUND);
        });
    }
    void Open(Game::Screen::ActionListener) override {
        BaseDialog::Open({});
        Owner().SetActive(true);
    }
    void Close(Game::Screen::ActionListener) override {
        BaseDialog::Close({});
        Owner().SetActive(false);
    }
};

class BenchMenu final : public Game::Dialog::BaseDialog {
public:
    explicit BenchMenu(platform::Element& owner) : BaseDialog(owner, Game::Screen::EnumDialogs::PlayingBackMenuDialog) {}
    void Open(Game::Screen::ActionListener) override { BaseDialog::Open({}); }
    void Close(Game::Screen::ActionListener) override {
        BaseDialog::Close({});
        Owner().SetActive(false);
    }
};

// A new game is a reload of the table scene, as the app manager does it.
class BenchGameManager final : public Game::IGameManager {
public:
    explicit BenchGameManager(platform::Application& app) : mApp(app) {}
    void LoadScene(const std::string&, std::function<void()>) override {}
    void ReloadCurrentScene(std::function<void()>) override {
        Game::Screen::ScreenController::Instance()->ClearStackOnSceneChanges();
        Game::Dialog::DialogController::Instance()->ClearList();
        mApp.Scenes().ReloadActiveScene();
    }
    std::string GetUserName() const override { return "Bench"; }
    void OpenUserNameEditor(std::function<void()>) override {}
    void CanShowAd(const std::string&, std::function<void(bool)> response) override { response(false); }
    void SendGamePlayedEvent(bool, int) override {}

private:
    platform::Application& mApp;
};

// The services the game boots, around one application.
class TableHarness {
public:
    explicit TableHarness(platform::Application& app) : mApp(app), mManager(app) {
        Game::AppDataManager::Configure(false);
        Game::LocalDataPreferenceManager::SetStore(&app.Preferences());
        Game::TimerHelper::SetPersistentHost(&app.PersistentRoot().AddChild("GameManager"));
        mSounds = std::make_unique<Game::Sounds::MySoundManager>(app.GetAudio(), app.GetHaptics(),
                                                                 app.PersistentRoot().AddChild("MySoundManager"),
                                                                 Game::Sounds::MySoundManager::DefaultSounds());
        mScreen = std::make_unique<Game::ScreenLayoutDataController>(
            [&app] { return app.GetBackend().GetDrawableSize(); });
        mScreen->Start();
        CardSpriteLoader::Install(app.GetResources());
        mDialogs = std::make_unique<Game::Dialog::DialogController>(app);
        mScreens = std::make_unique<Game::Screen::ScreenController>(app);
        Game::IGameManager::SetInstance(&mManager);
        Game::ControllerRegistry::Clear();
        Game::ControllerRegistry::Register("PlayingController", [](platform::Element& e, platform::Application& a) {
            e.AddComponent<PlayingController>(a);
        });
        Game::ControllerRegistry::Register("ScoreScreenHandler", [](platform::Element& e, platform::Application&) {
            Game::Dialog::BaseDialog::Create<BenchScoreBoard>(e);
        });
        Game::ControllerRegistry::Register("PlayingBackMenuController",
                                           [](platform::Element& e, platform::Application&) {
                                               Game::Dialog::BaseDialog::Create<BenchMenu>(e);
                                           });
        app.Scenes().SetSceneStartedHandler(
            [&app](const std::string&, platform::Element& root) { Game::ControllerRegistry::AttachAll(root, app); });
    }
    ~TableHarness() {
        mApp.GetStage().Routines().StopAll();
        mApp.SceneRoot().DestroyChildren();
        Game::IGameManager::SetInstance(nullptr);
        mScreens.reset();
        mDialogs.reset();
        Game::TimerHelper::SetPersistentHost(nullptr);
        mSounds.reset();
        Game::ControllerRegistry::Clear();
        TableOptions::Current() = TableOptions{};
        Game::LocalDataPreferenceManager::SetStore(nullptr);
    }
    TableHarness(const TableHarness&) = delete;
    TableHarness& operator=(const TableHarness&) = delete;

    void Open() { mApp.Scenes().LoadSceneAsync(PlayingController::SCENE); }

private:
    platform::Application& mApp;
    BenchGameManager mManager;
    std::unique_ptr<Game::Sounds::MySoundManager> mSounds;
    std::unique_ptr<Game::ScreenLayoutDataController> mScreen;
    std::unique_ptr<Game::Dialog::DialogController> mDialogs;
    std::unique_ptr<Game::Screen::ScreenController> mScreens;
};

// Complete five-round games, the bottom seat autoplayed, one headless app for all.
// Argument 0: as `pellmara --headless` runs (one fixed step per frame, nothing
// drawn); 1: as the tests run (60 frames a second, every changed frame drawn).
void BM_HeadlessFullGames(benchmark::State& state) {
    platform::HeadlessOptions options;
    if (state.range(0) == 0) {
        options.drawing = false;
        options.frameInterval = options.fixedStep;
    }
    platform::HeadlessApp headless(options);
    TableHarness harness(headless.App());
    Game::RandomSource::Seed(11);
    RoundDataModel::Instance() = RoundDataModel{};
    RoundDataModel::Instance().SetTotalRounds(5);
    int finished = 0;
    TableOptions::Current().autoplay = true;
    TableOptions::Current().onGameFinished = [&finished](int) { ++finished; };
    harness.Open();
    for (auto _ : state) {
        const int target = finished + 1;
        if (!headless.AdvanceUntil([&] { return finished >= target; }, 3600.0)) {
            state.SkipWithError("a game did not finish");
            break;
        }
    }
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFullGames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame (input, routines, drawing the whole table) while the 52 cards gather.
void BM_GatherFrame(benchmark::State& state) {
    std::string error;
    auto backend = platform::SdlBackend::Create(platform::SdlBackendOptions::Offscreen(1920, 1080), error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::Application app(std::move(backend));
    TableHarness harness(app);
    Game::RandomSource::Seed(5);
    RoundDataModel::Instance() = RoundDataModel{};
    harness.Open();
    app.RunFrame();
    auto* table = app.Scenes().ActiveScene()->GetComponent<PlayingController>();
    table->Generate52Cards();
    for (auto _ : state) {
        state.PauseTiming();
        // Spread the deck over the table as after a round, face up, then gather it.
        for (std::size_t i = 0; i < table->ALL_CARDS.size(); ++i) {
            CardWidget* card = table->ALL_CARDS[i];
            card->Element().SetActive(true);
            card->ShowFrontPanel();
            card->Element().SetPosition({static_cast<float>(i % 13) * 140.0f - 840.0f,
                                         static_cast<float>(i / 13) * 220.0f - 330.0f});
        }
        table->ResetCardPositionsOnStart({});
        state.ResumeTiming();
        for (int frame = 0; frame < 30; ++frame) {
            app.RunFrame();
        }
    }
    state.counters["frame_ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 30.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GatherFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
