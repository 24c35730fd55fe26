#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"
#include "presentation/GameServices.h"
#include "presentation/ScoreBoardContract.h"
#include "presentation/TableOptions.h"
#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/PlayingMenuContract.h"
#include "rules/SeatIndex.h"
#include "services/AnalyticsEvent.h"
#include "table/PlayingController.h"
#include "table/RoundLifecycle.h"
#include "table/TableTurnFlow.h"

namespace Game::Dialog {
class DialogController;
}
namespace Game::Screen {
class ScreenController;
}
namespace Game::Sounds {
class MySoundManager;
}
namespace Game {}

namespace Playing::Testing {

// Records what the table asks of the app manager; a reload really reloads the scene.
class FakeGameManager final : public Game::IGameManager {
public:
    explicit FakeGameManager(platform::Application& app) : mApp(app) {}

    void LoadScene(const std::string& sceneName, std::function<void()> OnSceneLoaded) override;
    void ReloadCurrentScene(std::function<void()> OnSceneLoaded) override;
    std::string GetUserName() const override { return userName; }
    void OpenUserNameEditor(std::function<void()> onNameChanged) override {
        nameEditorCallback = onNameChanged;
    }
    void CanShowAd(const std::string& placementName, std::function<void(bool)> response) override;
    void SendGamePlayedEvent(bool IsWon, int totalRound) override {
        gamesReported.push_back({IsWon, totalRound});
    }

    std::string userName = "Tester";
    bool adAnswer = false;
    std::vector<std::string> loadedScenes;
    int reloads = 0;
    std::vector<std::string> adQueries;
    std::vector<std::pair<bool, int>> gamesReported;
    std::function<void()> nameEditorCallback;

private:
    platform::Application& mApp;
};

// The score board as the table reaches it: a dialog of the scene whose
// buttons close it and report the choice, as the real board does.
class FakeScoreBoard final : public Game::Dialog::BaseDialog, public IScoreBoard {
public:
    explicit FakeScoreBoard(platform::Element& owner)
        : BaseDialog(owner, Game::Screen::EnumDialogs::ScoreBoardDialog) {}

    void SetUserScoresData(const ScoreBoardDataContainer& scoreData,
                           std::function<void(SCORE_BUTTON_EVENTS)> scoreCloseEvent, bool IsFromButtonClicked,
                           bool isGameEnd, const std::array<std::string, 4>& seatNames) override;
    void SetClosedListener(std::function<void()> listener) override { mClosed = std::move(listener); }
    void Open(Game::Screen::ActionListener listener) override;
    void Close(Game::Screen::ActionListener listener) override;

    int fills = 0;
    bool lastFromButton = false;
    bool lastGameEnd = false;
    std::size_t lastRows = 0;
    std::array<int, 4> lastTotals{};  // by seat value
    std::array<std::string, 4> lastNames;

private:
    void Choose(SCORE_BUTTON_EVENTS choice);
    std::function<void(SCORE_BUTTON_EVENTS)> mChoice;
    std::function<void()> mClosed;
};

// The in-game menu as the table reaches it: records what the table initialised it with.
class FakePlayingMenu final : public Game::Dialog::BaseDialog, public Game::Dialog::IPlayingMenu {
public:
    explicit FakePlayingMenu(platform::Element& owner)
        : BaseDialog(owner, Game::Screen::EnumDialogs::PlayingBackMenuDialog) {}

    void Init(bool autoPass, bool showHints, bool sounds, bool vibration, bool notification,
              const std::string& tableColor, const std::string& speed) override;
    void InitFourColorDeck(bool isOn) override { fourColorDeck = isOn; }
    void Open(Game::Screen::ActionListener listener) override;
    void Close(Game::Screen::ActionListener listener) override;

    int inits = 0;
    std::array<bool, 5> switches{};
    std::string color;
    std::string speedChoice;
    std::optional<bool> fourColorDeck;
};

struct TableSetup {
    bool autoplay = false;
    int rounds = 5;  // 3, 4, 5 or anything else for endless
    std::uint64_t seed = 7;
    std::string recordFile;
    std::string speed = "m";  // "s", "m", "f"
    bool autoPass = true;
    bool showHints = true;
    // The levels as the command line gives them (none: the one last chosen).
    std::optional<RobotLevel> robotLevel;
    RobotLevel autoplayLevel = RobotLevel::NORMAL;
    // The first deal's hands by seat value (Bottom, Left, Top, Right); none to shuffle.
    std::optional<std::array<std::vector<std::string>, 4>> stackedDeal;
    // A saved game the table continues instead of starting one.
    std::optional<SavedGame> resume;
    bool saveAutoplay = false;
};

// A first deal: the bottom hand as given, the other 39 cards in deck order
// (spades, hearts, diamonds, clubs; ace to king) cut into Left, Top and Right.
std::array<std::vector<std::string>, 4> DealWithBottomHand(const std::vector<std::string>& bottom);

// Whether `later` is drawn after (above) `earlier`: the tree is drawn depth first.
bool DrawnAbove(const platform::Element& later, const platform::Element& earlier);

// The whole app on the headless driver with the services the game boots,
// a fake app manager and a fake score board, and the table scene loaded.
class TableFixture : public ::testing::Test {
protected:
    TableFixture();
    ~TableFixture() override;

    void StartTable(const TableSetup& setup = {});
    // Advances until the player may act; false when it did not happen in time.
    bool UntilBottomTurn(double maxSeconds = 120.0);
    bool UntilScoreBoardOpen(double maxSeconds = 300.0);
    // Advances until a round has been dealt and one hand is empty.
    bool UntilRoundOver(double maxSeconds = 600.0);

    PlayingController* Table();
    UserPanelController* Panel(SeatIndex seat);
    FakeScoreBoard* Board();
    FakePlayingMenu* Menu();
    // Double-taps a card of the bottom hand by its element name, where a finger
    // would (its uncovered strip), as two taps 0.1 s apart.
    void DoubleTapCard(const std::string& cardName);
    // Every card accounted for: 52 distinct, in hands or piles, none lost.
    void ExpectAllCardsAccounted();
    std::vector<Game::AnalyticsEvent> PlayingEvents() const;
    // What told the player of a wrong move so far: the device's buzzes and the wrong-move sound's plays.
    struct WrongMoveAlerts {
        std::size_t buzzes = 0;
        std::size_t sounds = 0;
        friend bool operator==(const WrongMoveAlerts&, const WrongMoveAlerts&) = default;
    };
    WrongMoveAlerts WrongMoveAlertsSoFar() const;

    std::unique_ptr<platform::HeadlessApp> mHeadless;
    std::unique_ptr<Game::GameServices> mServices;
    std::unique_ptr<FakeGameManager> mManager;
};

}  // namespace Playing::Testing
