/*
 * Sets up a headless app with the game's real services and table, puts fakes in place of the game
 * manager, the score board and the menu, and gives tests the means to start a table, wait, touch
 * cards and check the result. The constructor only registers how controllers are made; they come
 * to life when StartTable loads the scene and the started handler attaches them. The accessors
 * therefore search the running scene at each call and give null when nothing is there. The waits
 * advance the app until a condition holds or the time is up.
 */
#include "tests/table/TableFixture.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "common/core/MyLogger.h"

#include "common/core/RandomSource.h"
#include "platform/widgets/Button.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/ControllerRegistry.h"
#include "presentation/TableOptions.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "services/AnalyticsManager.h"
#include "services/DailyReminders.h"
#include "settings/AppDataManager.h"
#include "settings/GameSpeed.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "settings/ScreenLayoutDataController.h"
#include "table/AutoPlayer.h"
#include "table/CenterSingleBunchCardsController.h"
#include "timing/TimerHelper.h"

namespace Playing::Testing {

using Prefs = Game::LocalDataPreferenceManager;

// Only notes the name and loads nothing. The callback runs before this returns, so the caller goes
// on as if the scene were there.
void FakeGameManager::LoadScene(const std::string& sceneName, std::function<void()> OnSceneLoaded) {
    loadedScenes.push_back(sceneName);
    if (OnSceneLoaded) {
        OnSceneLoaded();
    }
}

// Unlike LoadScene this really reloads the scene. The screen stack and the lists are emptied
// first, so that the new scene's controllers meet no entries of the old one.
void FakeGameManager::ReloadCurrentScene(std::function<void()> OnSceneLoaded) {
    ++reloads;
    if (auto* screens = Game::Screen::ScreenController::Instance()) {
        screens->ClearStackOnSceneChanges();
        screens->ClearList();
    }
    if (auto* dialogs = Game::Dialog::DialogController::Instance()) {
        dialogs->ClearList();
    }
    // The callback is copied into the handler because the reload may end after this call has
    // returned. It runs whatever result the reload reports.
    mApp.Scenes().ReloadActiveScene([OnSceneLoaded](bool) {
        if (OnSceneLoaded) {
            OnSceneLoaded();
        }
    });
}

// Answers inside the call with adAnswer, so a test must set that before the question comes. The
// placements asked for stay in adQueries in order.
void FakeGameManager::CanShowAd(const std::string& placementName, std::function<void(bool)> response) {
    adQueries.push_back(placementName);
    response(adAnswer);
}

// Keeps what the board was given for tests to read and wires the scene's buttons to Choose. The
// choice callback is replaced at each fill, so only the latest one can be raised.
void FakeScoreBoard::SetUserScoresData(const ScoreBoardDataContainer& scoreData,
                                       std::function<void(SCORE_BUTTON_EVENTS)> scoreCloseEvent,
                                       bool IsFromButtonClicked, bool isGameEnd,
                                       const std::array<std::string, 4>& seatNames) {
    ++fills;
    mChoice = std::move(scoreCloseEvent);
    lastFromButton = IsFromButtonClicked;
    lastGameEnd = isGameEnd;
    lastRows = scoreData.ScoreDataList().size();
    // The seat's number is the index. A seat missing from the totals keeps its value from an
    // earlier fill.
    for (const auto& [seat, total] : scoreData.GetTotalPointsForAll()) {
        lastTotals[static_cast<std::size_t>(seat)] = total.Points;
    }
    lastNames = seatNames;
    // A scene without the named element or without a button on it is passed over silently.
    auto bind = [this](const char* name, bool shown, std::function<void()> action) {
        platform::Element* element = Owner().FindDescendant(name);
        auto* button = element ? element->GetComponent<platform::Button>() : nullptr;
        if (button == nullptr) {
            return;
        }
        element->SetActive(shown);
        // The board can be filled more than once. Without this, a press after the second fill
        // would run the action twice.
        button->RemoveAllListeners();
        button->AddListener(std::move(action));
    };
    // A board opened by a button during play can only be closed. After a round it offers a new
    // round, and at the game's end the end button as well.
    bind("ButtonNewRound", !IsFromButtonClicked, [this] { Choose(SCORE_BUTTON_EVENTS::NEW_ROUND); });
    bind("ButtonEndGame", !IsFromButtonClicked && isGameEnd,
         [this] { Choose(SCORE_BUTTON_EVENTS::END_GAME); });
    bind("ButtonClose", IsFromButtonClicked,
         [] { Game::Screen::ScreenController::Instance()->CloseScreen(); });
}

void FakeScoreBoard::Choose(SCORE_BUTTON_EVENTS choice) {
    // Copied before the screen closes, because closing runs callbacks that could fill the board
    // again and replace mChoice while it is needed.
    auto raise = mChoice;
    Game::Screen::ScreenController::Instance()->CloseScreen();
    if (raise) {
        raise(choice);
    }
}

void FakeScoreBoard::Open(Game::Screen::ActionListener listener) {
    // The base gets an empty listener and the caller's runs below, once the element is active, so
    // it finds the board already visible.
    BaseDialog::Open({});
    Owner().SetActive(true);
    if (listener) {
        listener();
    }
}

void FakeScoreBoard::Close(Game::Screen::ActionListener listener) {
    BaseDialog::Close({});
    Owner().SetActive(false);
    if (listener) {
        listener();
    }
    // Told last, after the caller's listener, when the board is closed and hidden.
    if (mClosed) {
        mClosed();
    }
}

// The switches are kept in the order of the parameters, so index 0 is the automatic pass and index
// 4 the notifications.
void FakePlayingMenu::Init(bool autoPass, bool showHints, bool sounds, bool vibration, bool notification,
                           const std::string& tableColor, const std::string& speed) {
    ++inits;
    switches = {autoPass, showHints, sounds, vibration, notification};
    color = tableColor;
    speedChoice = speed;
}

// Shows the element before the listener runs, as the score board does.
void FakePlayingMenu::Open(Game::Screen::ActionListener listener) {
    BaseDialog::Open({});
    Owner().SetActive(true);
    if (listener) {
        listener();
    }
}

void FakePlayingMenu::Close(Game::Screen::ActionListener listener) {
    BaseDialog::Close({});
    Owner().SetActive(false);
    if (listener) {
        listener();
    }
}

// The app comes first, since the services are built on it, and the scene handler last. No scene is
// loaded here, so a derived fixture can still change the services before StartTable.
TableFixture::TableFixture() {
    mHeadless = std::make_unique<platform::HeadlessApp>();
    platform::Application& app = mHeadless->App();
    Game::AppDataManager::Configure(false);
    // The variable only has to exist. Even an empty value turns the printing on.
    if (std::getenv("PELLMARA_TABLE_LOGS") != nullptr) {
        Game::MyLogger::SetPrintSwitch([] { return true; });
    }
    platform::Element& persistent = app.PersistentRoot();
    mServices = std::make_unique<Game::GameServices>(app);
    // The timers' host hangs under the persistent root and not in the scene, so it stays when the
    // scene is reloaded or its elements are destroyed.
    mServices->Timers().SetPersistentHost(&persistent.AddChild("GameManager"));
    mServices->Screen().Start(mServices->Timers());
    mManager = std::make_unique<FakeGameManager>(app);
    // Only lent: the fixture owns the fake, and the destructor takes the pointer back before the
    // services go.
    mServices->SetManager(mManager.get());

    Game::ControllerRegistry& controllers = mServices->Controllers();
    controllers.Register("PlayingController", [](platform::Element& element, Game::GameServices& services) {
        element.AddComponent<PlayingController>(services);
    });
    // The real name is registered with a fake, so the scene's own element gets the fake board with
    // no change to the scene.
    controllers.Register("ScoreScreenHandler", [](platform::Element& element, Game::GameServices&) {
        Game::Dialog::BaseDialog::Create<FakeScoreBoard>(element);
    });
    controllers.Register("PlayingBackMenuController",
                         [](platform::Element& element, Game::GameServices& services) {
                             Game::Dialog::BaseDialog::Create<FakePlayingMenu>(element).SetReminders(
                                 &services.Reminders().Reminders());
                         });
    app.Scenes().SetSceneStartedHandler(
        [services = mServices.get()](const std::string&, platform::Element& root) {
            services->Controllers().AttachAll(root, *services);
        });
}

// The order matters. Routines stop first so that none runs on destroyed elements, then the scene's
// controllers go while the services they were given still exist, and the services go before the
// app they were built on.
TableFixture::~TableFixture() {
    platform::Application& app = mHeadless->App();
    app.GetStage().Routines().StopAll();
    app.SceneRoot().DestroyChildren();
    mServices->SetManager(nullptr);
    mServices.reset();
    mHeadless.reset();
}

// Gives seat 0 the named cards and deals the rest in order of suit and rank to seats 1 to 3. The
// hand must hold thirteen different cards spelled as here, such as "S-1" or "C-13", so that 39
// remain.
std::array<std::vector<std::string>, 4> DealWithBottomHand(const std::vector<std::string>& bottom) {
    std::array<std::vector<std::string>, 4> deal;
    deal[0] = bottom;
    std::size_t next = 0;
    for (const char* suit : {"S", "H", "D", "C"}) {
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string card = std::string(suit) + "-" + std::to_string(rank);
            if (std::find(bottom.begin(), bottom.end(), card) == bottom.end()) {
                // The running number picks the seat: cards 0 to 12 go to seat 1, 13 to 25 to seat
                // 2 and 26 to 38 to seat 3. A fortieth card would give index 4, past the array.
                deal[1 + next++ / 13].push_back(card);
            }
        }
    }
    return deal;
}

namespace {

// Lists an element before its children and the children in their order, so what is drawn later,
// and so on top, stands further back in the list.
void DrawOrder(const platform::Element& element, std::vector<const platform::Element*>& order) {
    order.push_back(&element);
    for (const auto& child : element.Children()) {
        DrawOrder(*child, order);
    }
}

}  // namespace

// Both elements must hang in the same tree, as only the root above the first is walked. An element
// compared with itself is not above itself.
bool DrawnAbove(const platform::Element& later, const platform::Element& earlier) {
    const platform::Element* root = &later;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    std::vector<const platform::Element*> order;
    DrawOrder(*root, order);
    const auto at = [&order](const platform::Element& element) {
        return std::find(order.begin(), order.end(), &element) - order.begin();
    };
    return at(later) > at(earlier);
}

// Everything the table reads at its start is set before the scene loads. The seed comes first, so
// that the same setup gives the same deal.
void TableFixture::StartTable(const TableSetup& setup) {
    Game::RandomSource::Seed(setup.seed);
    // The model is one object for the whole process, so it is replaced to keep rounds and turns of
    // an earlier table out of this one.
    RoundDataModel::Instance() = RoundDataModel{};
    RoundDataModel::Instance().SetTotalRounds(setup.rounds);
    Game::GameSpeedPrefController::SetSpeed(setup.speed);
    Prefs::SetBool(Prefs::KeyAutoPass, setup.autoPass);
    Prefs::SetBool(Prefs::KeyShowHints, setup.showHints);
    TableOptions& options = mServices->Table();
    // Starts from the defaults, so an option left by an earlier table in the same test cannot
    // carry over.
    options = TableOptions{};
    options.autoplay = setup.autoplay;
    options.recordFile = setup.recordFile;
    options.stackedDeal = setup.stackedDeal;
    options.robotLevel = setup.robotLevel;
    options.autoplayLevel = setup.autoplayLevel;
    options.resume = setup.resume;
    options.saveAutoplay = setup.saveAutoplay;
    // As a scene change does: a table started again finds nothing of the last one.
    mServices->Screens().ClearStackOnSceneChanges();
    mServices->Screens().ClearList();
    mServices->Dialogs().ClearList();
    mHeadless->App().Scenes().LoadSceneAsync(PlayingController::SCENE);
    // The load is asynchronous, and these frames let it finish and the started handler attach the
    // controllers. The check after it ends only this helper if the table is missing.
    mHeadless->RunFrames(2);
    ASSERT_NE(Table(), nullptr);
}

// Gives false when the time runs out, so callers assert the result. It holds at once if it is
// already the player's turn.
bool TableFixture::UntilBottomTurn(double maxSeconds) {
    return mHeadless->AdvanceUntil([] { return RoundDataModel::Instance().IsBottomTurn(); }, maxSeconds);
}

// A table must be running, as the condition uses it without a check.
bool TableFixture::UntilRoundOver(double maxSeconds) {
    return mHeadless->AdvanceUntil(
        [this] {
            // Dealt (cards on the table or in hands), and one hand empty.
            int inHands = 0;
            bool oneEmpty = false;
            for (const auto& panel : Table()->UserPanels()) {
                inHands += panel.data->TotalCards();
                oneEmpty |= panel.data->TotalCards() == 0;
            }
            // Before the deal all hands are empty, so an empty hand alone proves nothing. Hands of
            // 0, 3, 5 and 2 cards end the wait, hands of 0, 0, 0 and 0 do not.
            return oneEmpty && inHands > 0;
        },
        maxSeconds);
}

bool TableFixture::UntilScoreBoardOpen(double maxSeconds) {
    return mHeadless->AdvanceUntil(
        [this] {
            FakeScoreBoard* board = Board();
            // The board may be in the scene long before it is shown, so finding it is not enough.
            return board != nullptr && board->IsOpened();
        },
        maxSeconds);
}

FakePlayingMenu* TableFixture::Menu() {
    platform::Element* element = mHeadless->Find("PlayingBackMenuDialog");
    return element ? element->GetComponent<FakePlayingMenu>() : nullptr;
}

PlayingController* TableFixture::Table() {
    platform::Element* root = mHeadless->App().Scenes().ActiveScene();
    return root ? root->GetComponent<PlayingController>() : nullptr;
}

UserPanelController* TableFixture::Panel(SeatIndex seat) {
    return Table() ? Table()->mUserList(seat) : nullptr;
}

FakeScoreBoard* TableFixture::Board() {
    platform::Element* element = mHeadless->Find("ScoreBoardDialog");
    return element ? element->GetComponent<FakeScoreBoard>() : nullptr;
}

void TableFixture::DoubleTapCard(const std::string& cardName) {
    platform::Element* card = mHeadless->Find(cardName);
    ASSERT_NE(card, nullptr) << cardName;
    // Taken once, before the first tap, so both taps hit the same place even if the first one
    // moves the card.
    const Game::Vector2 point = AutoPlayer::TouchPointOfCard(*card);
    mHeadless->TapAt(point);
    // Time has to pass between the taps for them to count as two, but little enough to make one
    // double tap.
    mHeadless->Advance(0.1);
    mHeadless->TapAt(point);
}

// Checks that no card is lost or doubled between hands and piles, and that the hands on screen
// match the model. Cards in flight would count where their panel or pile already lists them.
void TableFixture::ExpectAllCardsAccounted() {
    PlayingController* table = Table();
    ASSERT_NE(table, nullptr);
    std::multiset<std::string> seen;
    for (const auto& panel : table->UserPanels()) {
        for (CardWidget* card : panel.data->Cards()) {
            seen.insert(card->cardString);
        }
    }
    for (const auto& [suit, pile] : table->Model().Table()) {
        // The seven is kept apart from the cards below and above it, so a pile is counted in three
        // parts.
        if (pile->HasSeven()) {
            seen.insert(pile->Center7Card->ToString());
        }
        for (const Card& card : pile->LowerCards) {
            seen.insert(card.ToString());
        }
        for (const Card& card : pile->HigherCards) {
            seen.insert(card.ToString());
        }
    }
    // The hands on screen are the model's hands.
    for (const auto& panel : table->UserPanels()) {
        // Compared without regard to order, since a hand may be sorted differently on screen,
        // while a doubled card still shows.
        std::multiset<std::string> shown;
        for (CardWidget* card : panel.data->Cards()) {
            shown.insert(card->cardString);
        }
        std::multiset<std::string> held;
        for (const Card& card : table->Model().HandOf(panel.seatIndex)) {
            held.insert(card.ToString());
        }
        EXPECT_EQ(shown, held) << SeatIndexExtension::GetName(panel.seatIndex);
    }
    EXPECT_EQ(seen.size(), 52u);
    // The total alone could deceive: with one card twice and another missing there are still 52
    // entries, but only 51 different ones.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 52u);
}

// Running totals, so a test takes one reading before a move and one after. Every vibration counts,
// but only sounds whose clip path holds the given name.
TableFixture::WrongMoveAlerts TableFixture::WrongMoveAlertsSoFar() const {
    const auto& sounds = mHeadless->Driver().Sounds();
    return {mHeadless->Driver().Vibrations().size(),
            static_cast<std::size_t>(std::count_if(sounds.begin(), sounds.end(), [](const auto& sound) {
                return sound.clipPath.find("WrongMoveNotification") != std::string::npos;
            }))};
}

// Returns copies in the order of recording, so a list taken earlier does not grow with later
// events.
std::vector<Game::AnalyticsEvent> TableFixture::PlayingEvents() const {
    std::vector<Game::AnalyticsEvent> events;
    for (const auto& event : Game::AnalyticsManager::Recorded()) {
        if (event.name == "PLAYING") {
            events.push_back(event);
        }
    }
    return events;
}

}  // namespace Playing::Testing
