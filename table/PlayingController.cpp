/*
 * Builds the table on its scene element and ties together the model, the user panels, the suit
 * piles, the table clock and the helpers for turns, dealing, rounds, buttons, undo and saving. The
 * constructor does the whole setup in order and ends by either going on with a saved game or
 * starting the first deal. From then on the class mainly finds panels and piles by seat or suit,
 * reacts to view, speed and dialog changes, and passes actions on to the helpers. Callbacks
 * wrapped by WhileAlive do nothing once the scene element is gone.
 */
#include "table/PlayingController.h"

#include <fmt/format.h>

#include <utility>

#include "common/core/MyLogger.h"
#include "common/core/RandomSource.h"
#include "common/core/TextForm.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/CardPositionHelper.h"
#include "presentation/GameServices.h"
#include "presentation/PlayingRoundInfoController.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/PlayingUserTurnIndicatorController.h"
#include "presentation/TableOptions.h"
#include "presentation/TableOrientation.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "services/AnalyticsManager.h"
#include "settings/GameSpeed.h"
#include "settings/GameStatisticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "settings/ScreenBackground.h"
#include "table/AutoPlayer.h"
#include "table/CenterSingleBunchCardsController.h"
#include "table/HandHistoryRecorder.h"
#include "table/KeyboardPlayController.h"
#include "table/PendingChoiceCue.h"
#include "table/RoundLifecycle.h"
#include "table/TableButtons.h"
#include "table/TableDealer.h"
#include "table/TableSaver.h"
#include "table/TableStory.h"
#include "table/TableTurnFlow.h"
#include "table/TableUndo.h"
#include "timing/TimerHelper.h"

namespace Playing {

namespace {

using Prefs = Game::LocalDataPreferenceManager;

// Null when the element is absent or lacks the component, so callers have to check the result.
template <class T>
T* ComponentNamed(platform::Element& root, const char* name) {
    platform::Element* element = root.FindDescendant(name);
    return element ? element->GetComponent<T>() : nullptr;
}

// Unlike ComponentNamed, this adds the component when the element has none, so null means only
// that the element itself is absent.
template <class T>
T* AttachedTo(platform::Element& root, const char* name) {
    platform::Element* element = root.FindDescendant(name);
    return element ? &element->GetOrAddComponent<T>() : nullptr;
}

// Entry i belongs to ALL_SEATS[i]; FindLayoutParts pairs the two by position, so both must keep
// the same order.
constexpr std::array<const char*, 4> PANEL_NAMES = {"BottomUserPanel", "LeftUserPanel", "TopUserPanel",
                                                    "RightUserPanel"};
// The bottom entry is empty because SetUsersData gives that seat the user's name and starts
// reading here at index 1.
constexpr std::array<const char*, 4> ROBOT_NAMES = {"", "LEFT", "TOP", "RIGHT"};

}  // namespace

PlayingController::PlayingController(platform::Element& sceneRoot, Game::GameServices& services)
    : Component(sceneRoot),
      mServices(services),
      mApp(services.App()),
      mAlive(sceneRoot.Ref()),
      mTableClock(services.Timers(), services.App().GetClock()),
      mTurnFlow(std::make_unique<TableTurnFlow>(*this)),
      mDealer(std::make_unique<TableDealer>(*this)),
      mRounds(std::make_unique<RoundLifecycle>(*this)),
      mButtons(std::make_unique<TableButtons>(*this)),
      mUndo(std::make_unique<TableUndo>(*this)),
      mSaver(std::make_unique<TableSaver>(*this)) {
    // Comes first because the story, the choice cue and InitData below use the panels, buttons and
    // positions it finds.
    FindLayoutParts();
    mStory = std::make_unique<TableStory>(mUserPanels, sceneRoot.FindDescendant("LastActionStrip"));
    FollowTheScreenStack();
    // A saved game to go on with is this table's alone.
    const std::optional<SavedGame> continued = std::exchange(mServices.Table().resume, std::nullopt);
    const TableOptions& options = mServices.Table();
    mRecorder = std::make_unique<HandHistoryRecorder>(options.recordFile);
    ChoosePlayers(options, continued ? std::optional(continued->robotLevel) : std::nullopt);
    if (options.autoplay) {
        mAutoPlayer = std::make_unique<AutoPlayer>(*this, mApp, [this] { return mServices.GamesFinished(); });
    }

    // Table start: round 1, its opening due and nobody to act yet (this table's model).
    LogAnalyticsEvent({{"event", "Opened"}});
    RoundDataModel& round = mServices.Round();
    round.SetCurrentRound(1);
    if (continued) {
        round.SetTotalRounds(continued->totalRounds);
        round.SetCurrentRound(continued->round);
    }
    // The shared round record reads this table's model from here on, until the destructor detaches
    // it or another table is followed.
    round.Follow(&mModel);
    if (auto* manager = mServices.Manager()) {
        // The manager is not owned by the table, so the back action is wrapped to do nothing after
        // the table has gone.
        manager->OnlySingleScreen = WhileAlive([this] { mButtons->OnBackPressed(); });
    }
    mButtons->SetClickEvent();
    mUndo->Refresh();
    SetBackground();
    ResetSpeed();
    mCardSize = CardWidget::GetCardSizeForGivenResolution();
    Game::MyLogger::LogError(this, "CardSize-" + Game::ToText(mCardSize));
    mRobotCardSize = mCardSize * CardWidget::FLOAT_ROBOT_SCALE;
    Game::MyLogger::LogError(this, "RobotCardSize-" + Game::ToText(mRobotCardSize));
    mTurnFlow->InitEventMessageHandler();
    platform::LayoutResult landscape = mApp.Layouts().Load(LANDSCAPE_LAYOUT);
    platform::LayoutResult portrait = mApp.Layouts().Load(PORTRAIT_LAYOUT);
    // Turning the table needs both layouts. If either fails to load, mOrientation stays null,
    // ApplyOrientation returns false, and the table keeps the arrangement it was built with.
    if (landscape.Ok() && portrait.Ok()) {
        mOrientation = std::make_unique<TableOrientation>(Owner(), *landscape.root, *portrait.root);
        // Done before InitData, which reads the pile positions once and hands them to the piles,
        // so they come from the table as arranged.
        ApplyOrientation();
    }
    mApp.GetStage().AddViewListener(mAlive, [this] { RelayHandForNewView(); });
    mKeyboard = std::make_unique<KeyboardPlayController>(*this);
    mChoiceCue = std::make_unique<PendingChoiceCue>(
        mButtonScoreBoard != nullptr ? &mButtonScoreBoard->Owner() : nullptr, mSnackbar, mApp.GetClock());
    InitData();
    // This branch returns before the new-game steps below, so going on with a saved game neither
    // forgets the save there nor counts another game played.
    if (continued) {
        mButtons->SetRoundInfoData();
        mRounds->ContinueGame(*continued);
        return;
    }
    mSaver->Forget();  // a new game: the one saved before is over (counted as left as this one starts)
    mRounds->CountGamePlayed();
    mDealer->StartGame(FIRST_DEAL_DELAY);
}

// The level of a saved game wins over the one in the options, which wins over the stored
// preference, with default_RobotLevel as the last resort. The preference is read in every case,
// since value_or evaluates its argument even when it is not needed.
void PlayingController::ChoosePlayers(const TableOptions& options, std::optional<RobotLevel> continued) {
    mRobotLevel = continued.value_or(options.robotLevel.value_or(
        RobotLevelExtension::FromInt(Prefs::GetInt(Prefs::KeyRobotLevel, Prefs::default_RobotLevel))));
    // Each player's own generator (easy and hard draw there) is seeded from
    // the run's seed; the seeds are not drawn from the shared random source.
    mPlayers.clear();
    // Filled in ALL_SEATS order because ChoiceFor indexes the list by seat value. The bottom seat
    // gets the autoplay level, the other three the robot level.
    for (SeatIndex seat : ALL_SEATS) {
        mPlayers.emplace_back(seat == SeatIndex::BottomSeatIndex ? options.autoplayLevel : mRobotLevel,
                              Game::RandomSource::NextStreamSeed());
    }
}

// At the levels that draw, a call moves the seat's own generator on, so asking twice in one turn
// may give two different cards.
std::optional<Card> PlayingController::ChoiceFor(SeatIndex seat) {
    return mPlayers[static_cast<std::size_t>(seat)].Choose(mModel, seat);
}

// A list of another length is ignored and the present players stay, because ChoiceFor needs
// exactly one player for each seat value.
void PlayingController::RestorePlayers(std::vector<RobotPlayer> players) {
    if (players.size() == mPlayers.size()) {
        mPlayers = std::move(players);
    }
}

// Delayed calls and the shared double-tap slot that still name this table
// check its element first (WhileAlive); the round record stops reading this
// table's model (a table that replaced it may already be followed).
PlayingController::~PlayingController() {
    RoundDataModel& round = mServices.Round();
    if (round.Followed() == &mModel) {
        round.Follow(nullptr);
    }
}

void PlayingController::PlayClick() {
    mServices.Sounds().PlayButtonClickedSound();
}

// The wrapper holds its own copy of the element reference and tests it when called, not when made.
// That is why an action may capture this: it is not run once the element is gone. An empty action
// is skipped too.
std::function<void()> PlayingController::WhileAlive(std::function<void()> action) const {
    return [alive = mAlive, action = std::move(action)] {
        if (alive.Get() != nullptr && action) {
            action();
        }
    };
}

void PlayingController::FindLayoutParts() {
    platform::Element& root = Owner();
    mPositions = std::make_unique<CardPositionHelper>(root);
    platform::Element* cardsLayer = root.FindDescendant("CardsParentContainer");
    // The scale is worked out at each call instead of being stored, so a resized window or a
    // changed zoom is picked up. The layer is held by reference handle, and one that is missing
    // counts as zoom 1.
    mPositions->SetPixelToLayerScale(
        [&app = mApp, layer = cardsLayer ? cardsLayer->Ref() : platform::ElementRef()] {
            // The canvas shows the whole window: as many canvas units per pixel as
            // the visible canvas is wide for the window's pixels, fewer layer units
            // when the table is zoomed.
            const auto pixels = app.GetDriver().GetDrawableSize();
            const platform::Element* frame = layer.Get();
            const float zoom = frame != nullptr && frame->Scale() > 0.0f ? frame->Scale() : 1.0f;
            // With a canvas 1280 units wide and a window of 1920 pixels, zoom 1 gives 1280 / 1920
            // = 0.667 layer units per pixel, and zoom 1.25 gives 0.533. A window of zero width
            // gives 1 instead of a division by zero.
            return pixels.width > 0 ? app.GetStage().CanvasSize().x / static_cast<float>(pixels.width) / zoom
                                    : 1.0f;
        });
    mPositions->SetMeasuredScreenWidth([&screen = mServices.Screen()] { return screen.ScreenWidth; });
    mPositions->SetWindowPixelWidth(
        [&app = mApp] { return static_cast<float>(app.GetDriver().GetDrawableSize().width); });
    for (std::size_t i = 0; i < PANEL_NAMES.size(); ++i) {
        if (platform::Element* element = root.FindDescendant(PANEL_NAMES[i])) {
            auto* panel = element->GetComponent<UserPanelController>();
            if (panel == nullptr) {
                panel = &element->AddComponent<UserPanelController>(mServices);
            }
            panel->SetPace(mPace);
            panel->SetTableTimers(mTableClock.Timers());
            panel->SetSeat(ALL_SEATS[i]);
            panel->ShowHandOf(mModel, mDeck);
            // Pushed in seat order, so with all four panels present index 0 is the bottom seat, as
            // SetUsersData expects. A panel missing from the layout adds no entry.
            mUserPanels.push_back({ALL_SEATS[i], panel});
        }
    }
    mButtonPass = ComponentNamed<platform::Button>(root, "ButtonPass");
    mButtonBack = ComponentNamed<platform::Button>(root, "ButtonBack");
    mButtonScoreBoard = ComponentNamed<platform::Button>(root, "ButtonScoreBoard");
    mButtonUndo = ComponentNamed<platform::Button>(root, "ButtonUndo");
    mToggleRoundInfo = ComponentNamed<platform::Toggle>(root, "ToggleRoundInfo");
    mImageBackground = root.FindDescendant("ImageBackground");
    mCardsParentContainer = root.FindDescendant("CardsParentContainer");
    mRoundInfoPanel = root.FindDescendant("RoundInfoPanel");
    mRoundInfoDismiss = root.FindDescendant("RoundInfoDismiss");
    mTurnIndicator = AttachedTo<PlayingUserTurnIndicatorController>(root, "PlayingUserTurnIndicator");
    if (platform::Element* snackbar = root.FindDescendant("PlayingSnackbar")) {
        mSnackbar = snackbar->GetComponent<PlayingSnackbarNotificationHandler>();
        if (mSnackbar == nullptr) {
            mSnackbar = &snackbar->AddComponent<PlayingSnackbarNotificationHandler>(mServices.Sounds());
        }
    }
    mRoundInfo = AttachedTo<PlayingRoundInfoController>(root, "RoundInfoPanel");
    if (mButtonPass != nullptr) {
        // Hiding the button also blocks passing by key, since KeyboardPlayController tests that it
        // is active before it clicks it.
        mButtonPass->Owner().SetActive(false);
    }
}

// True only when TableOrientation reports that it applied an arrangement. Only then is the new
// shape of the bottom hand passed to the positions, and RelayHandForNewView uses the result to
// decide whether the robots' cards must be laid out again.
bool PlayingController::ApplyOrientation() {
    if (!mOrientation || !mOrientation->Apply(mApp.GetStage().CanvasSize())) {
        return false;
    }
    const TableOrientation::HandShape hand = mOrientation->Hand();
    mPositions->SetBottomHandShape(hand.rows, hand.widthShare);
    return true;
}

void PlayingController::FollowTheScreenStack() {
    Game::Screen::ScreenController& screens = mServices.Screens();
    auto follow = [this, &screens] {
        mTableClock.SetCovered(TableClock::Cover::DIALOG, screens.StackSize() > 0);
        if (mUndo) {
            mUndo->Refresh();  // nothing is taken back under a dialog
        }
    };
    // Called once directly, because a dialog may already be open when the table is built and the
    // listener only hears of later changes.
    follow();
    screens.AddStackListener(mAlive, follow);
}

void PlayingController::RelayHandForNewView() {
    // Applied before the early return below, so that a deal under way or still to come works with
    // the new arrangement too.
    const bool moved = ApplyOrientation();
    UserPanelController* bottom = mUserList(SeatIndex::BottomSeatIndex);
    if (!mModel.IsPlaying() || bottom == nullptr || bottom->TotalCards() == 0) {
        return;  // a deal lays the hands out itself
    }
    if (moved) {
        for (SeatIndex seat :
             {SeatIndex::LeftSeatIndex, SeatIndex::TopSeatIndex, SeatIndex::RightSeatIndex}) {
            mTurnFlow->Hands().RearrangeRobotCards(seat, {}, false);
        }
    }
    // The bottom hand is laid out again on every view change, even when the orientation stayed the
    // same. HintsShown is asked inside the callback, when it runs, because the hints may have been
    // switched in the meantime.
    mTurnFlow->Hands().RearrangeBottomUserCards(false, WhileAlive([this] {
                                                    if (HintsShown()) {
                                                        mTurnFlow->Hands().RearrangeBottomUserHintCards({});
                                                    }
                                                }));
}

void PlayingController::LogAnalyticsEvent(std::vector<std::pair<std::string, std::string>> parameters) {
    std::vector<Game::AnalyticsParameter> converted;
    for (auto& [name, value] : parameters) {
        converted.push_back({std::move(name), std::move(value)});
    }
    Game::AnalyticsManager::LogEvent("PLAYING", std::move(converted));
}

void PlayingController::SetBackground() {
    SetBackground(Game::ScreenBackgroundPreferenceManager::GetTableColor());
}

void PlayingController::SetBackground(const std::string& color) {
    if (mImageBackground == nullptr) {
        return;
    }
    auto* image = mImageBackground->GetComponent<platform::Image>();
    // When no sprite is found for the colour, the present background stays.
    const auto sprite = Game::ScreenBackgroundController::WithBakedBackgrounds().GetBackgroundSpriteOf(color);
    if (image != nullptr && sprite) {
        image->SetSprite(mApp.GetResources().LoadSprite(*sprite));
    }
}

void PlayingController::ResetSpeed() {
    // A speed given in the table options wins over the one from GameSpeeds::Speed().
    const std::optional<std::string>& chosen = mServices.Table().speed;
    ApplySpeed(chosen ? Game::GameSpeeds::SpeedOf(*chosen) : Game::GameSpeeds::Speed());
}

// Applies the named speed without looking at the options; a later call without an argument goes
// back to the option or the general setting.
void PlayingController::ResetSpeed(const std::string& speed) {
    ApplySpeed(Game::GameSpeeds::SpeedOf(speed));
}

void PlayingController::ApplySpeed(float speed) {
    mSpeed = speed;
    // The piles keep a reference to mPace, so the change reaches them without building them again.
    mPace.SetSpeed(speed);
}

void PlayingController::InitData() {
    const std::array<std::pair<CardSuit, Game::Vector2>, 4> bases = {
        std::pair{CardSuit::CLUB, mPositions->GetCenterClubBasePosition()},
        std::pair{CardSuit::DIAMOND, mPositions->GetCenterDiamondBasePosition()},
        std::pair{CardSuit::HEART, mPositions->GetCenterHeartBasePosition()},
        std::pair{CardSuit::SPADE, mPositions->GetCenterSpadeBasePosition()}};
    CardPositionHelper* positions = mPositions.get();
    // Listed in the same suit order as bases, since the loop pairs the two by index. Each one goes
    // to its pile as the action for the first card added.
    const std::array<std::function<void()>, 4> hides = {
        [positions] { positions->HideClubBackCard(); }, [positions] { positions->HideDiamondBackCard(); },
        [positions] { positions->HideHeartBackCard(); }, [positions] { positions->HideSpadaeBackCard(); }};
    for (std::size_t i = 0; i < bases.size(); ++i) {
        mPiles[i] = std::make_unique<CenterSingleBunchCardsController>(mServices, mTableClock.Timers(), mPace,
                                                                       mModel.PileOf(bases[i].first), mDeck,
                                                                       bases[i].second, hides[i]);
    }
    mPositions->HandleCenterBaseCardVisibilty(false);
}

void PlayingController::SetUsersData() {
    Game::MyLogger::Log(this, "SetUsersData");
    // With a panel missing, nothing below happens: no names, no points and no card taps, because
    // the code that follows takes panels by seat position.
    if (mUserPanels.size() != ALL_SEATS.size()) {
        Game::MyLogger::LogError(this, "Please provide user list to PlayingController ");
        return;
    }
    Game::MyLogger::Log(this, fmt::format("TotalUsers {0}", mUserPanels.size()));
    auto* manager = mServices.Manager();
    mUserPanels[0].data->SetName(manager ? manager->GetUserName() : Prefs::default_UserName);
    for (std::size_t i = 1; i < mUserPanels.size(); ++i) {
        mUserPanels[i].data->SetName(ROBOT_NAMES[i]);
    }
    for (std::size_t i = 0; i < mUserPanels.size(); ++i) {
        mUserPanels[i].seatIndex = ALL_SEATS[i];
        mUserPanels[i].data->SetSeat(ALL_SEATS[i]);
        mUserPanels[i].data->SetPointsOnView();
    }
    UserPanelController* bottom = mUserPanels[0].data;
    bottom->UserProfileClickEvent = [this, bottom](SeatIndex seat) {
        auto* gameManager = mServices.Manager();
        if (seat != SeatIndex::BottomSeatIndex || gameManager == nullptr) {
            return;
        }
        // The name editor can finish after the table has gone, so its callback is wrapped. It also
        // asks for the manager again instead of keeping the pointer from the time of the click.
        gameManager->OpenUserNameEditor(WhileAlive([bottom, services = &mServices] {
            if (auto* current = services->Manager()) {
                bottom->SetName(current->GetUserName());
            }
        }));
    };
    mTurnFlow->BindCardTaps();
}

// Searches by the stored seat and not by index, so it still finds the right panel when another is
// missing. Null means the seat has no panel.
UserPanelController* PlayingController::mUserList(SeatIndex seat) const {
    for (const auto& panel : mUserPanels) {
        if (panel.seatIndex == seat) {
            return panel.data;
        }
    }
    return nullptr;
}

// Gives a default Vector2 when the seat has no panel or the panel has no marker element.
Game::Vector2 PlayingController::MarkerOf(SeatIndex seat) const {
    UserPanelController* panel = mUserList(seat);
    platform::Element* marker = panel ? panel->Owner().FindDescendant("baseCardPosition") : nullptr;
    return marker ? marker->Position() : Game::Vector2{};
}

// Null for every suit until InitData has built the piles.
CenterSingleBunchCardsController* PlayingController::PileFor(CardSuit suit) const {
    for (const auto& pile : mPiles) {
        if (pile && pile->TypeOfCard() == suit) {
            return pile.get();
        }
    }
    return nullptr;
}

void PlayingController::DoOnButtonPassClicked() {
    mTurnFlow->DoOnButtonPassClicked();
}

bool PlayingController::HintsShown() const {
    return mTurnFlow->Hands().HintsShown();
}

bool PlayingController::HasPendingChoice() const {
    return mRounds->HasPendingChoice();
}

// KeyboardPlayController calls this on Enter while HasPendingChoice is true and no button has the
// focus.
void PlayingController::PressTrophy() {
    mButtons->PressTrophy();
}

}  // namespace Playing
