/*
 * Carries the table from the end of a round to whatever follows it. HandleWinner adds the round's
 * points to the running scores, saves or forgets the game and opens the score board after a delay;
 * the player's choice there then leads, possibly through an advertisement, to a new round, a new
 * game or the home screen. Three pieces of state link these steps: the scores so far, the choice
 * still owed by the player, and whether an advertisement may be shown when the board closes.
 * Callbacks that return later are wrapped in WhileAlive or WhileAliveWithArg, since they capture
 * this object. Saved games enter through ContinueGame, which refills the scores before play goes
 * on.
 */
#include "table/RoundLifecycle.h"

#include <fmt/format.h>

#include <algorithm>

#include "backend/OnlineClients.h"
#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/CardPositionHelper.h"
#include "presentation/GameServices.h"
#include "presentation/SavedGame.h"
#include "presentation/TableOptions.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/GameManagerContract.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "services/AdsManager.h"
#include "settings/GameStatisticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "table/AutoPlayer.h"
#include "table/HandHistoryRecorder.h"
#include "table/PendingChoiceCue.h"
#include "table/PlayingController.h"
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

}  // namespace

RoundLifecycle::RoundLifecycle(PlayingController& table) : mTable(table) {}

// The robots' hands are re-laid face up at a round's end: the points each
// seat scores are the cards the player sees left.
void RoundLifecycle::RearrangeAllRobotCardsOnGameEnd(std::function<void()> action) {
    // One seat at a time, right, top, then left: each reveal is started by the callback of the one
    // before. The caller's action goes to the last alone, so it runs once, after the whole chain.
    RevealRobotCards(SeatIndex::RightSeatIndex, [this, action] {
        RevealRobotCards(SeatIndex::TopSeatIndex,
                         [this, action] { RevealRobotCards(SeatIndex::LeftSeatIndex, action); });
    });
}

void RoundLifecycle::RevealRobotCards(SeatIndex seat, std::function<void()> action) {
    Game::MyLogger::Log(&mTable,
                        [seat] { return "RevealRobotCards => seat" + SeatIndexExtension::GetName(seat); });
    UserPanelController* panel = mTable.mUserList(seat);
    if (panel == nullptr) {
        return;
    }
    const Game::Vector2 size = mTable.CardSize() * UserPanelController::REVEAL_SCALE;
    auto positions =
        mTable.Positions().GetRobotUserCardPositions(mTable.MarkerOf(seat), size, panel->TotalCards());
    // front() and back() are undefined on an empty vector, and a robot that has laid all its cards
    // has no positions. Such a seat still goes on to RevealCards, which holds the action that
    // continues the chain.
    if (!positions.empty()) {
        // Shift the fan back inside the canvas when it is wider than the robot's usual fan.
        const float half = mTable.Services().App().GetStage().CanvasSize().x / 2.0f - size.x * 0.5f - 8.0f;
        // half is the furthest a card's centre may lie from the middle. With a canvas 1000 wide
        // and cards 80 wide it is 500 - 40 - 8 = 452, so a fan from -300 to 500 has overRight 48
        // and moves to -348 to 452.
        const float overRight = std::max(0.0f, positions.back().x - half);
        // Measured after the shift to the left, so the left edge wins when the fan fits neither
        // way. With half at 452, a fan from -440 to 470 gives overRight 18 and overLeft 6, a total
        // move of -12, and ends at -452 to 458.
        const float overLeft = std::max(0.0f, -half - (positions.front().x - overRight));
        for (auto& point : positions) {
            point.x += overLeft - overRight;
        }
    }
    panel->RevealCards(positions, std::move(action));
}

void RoundLifecycle::HandleWinner() {
    Game::MyLogger::Log(&mTable, "HandleWinner");
    RoundDataModel& round = mTable.Services().Round();
    // Hides the pass button without sound or notice, as no seat is to act any more.
    mTable.TurnFlow().HandleButtonPass(false, false);
    const std::array<int, 4> points = mTable.Model().Points();
    // Must come before OpenScoreActivity, which ranks the seats and fills the board from these
    // scores. The four points go in the same order as in ContinueGame.
    mScoreBoardData.AddScore(ScoreItem(round.GetCurrentRound(), points[0], points[1], points[2], points[3]));
    mTable.Story().OnRoundScored(mScoreBoardData);
    mTable.Recorder().RecordRoundEnd(round.GetCurrentRound(), points);
    if (round.IsGameEnd()) {
        mTable.Saver().Forget();  // played to its end: nothing to continue
    } else {
        mTable.Saver().SaveNow();  // between rounds
    }
    OpenScoreActivity(false, round.IsGameEnd());
}

// Opens the board either for a look during play (fromButtonClick) or because a round has ended.
// Without a board in the scene it returns before any statistics are written.
void RoundLifecycle::OpenScoreActivity(bool fromButtonClick, bool isEndGame) {
    if (!mTable.Services().Dialogs().Find<IScoreBoard>()) {
        Game::MyLogger::LogWarning(&mTable, "No score board in this scene");
        return;
    }
    // True for (false, true) alone, so looking at the scores by button cannot count a game as
    // finished.
    const bool gameFinished = !fromButtonClick && isEndGame;
    if (gameFinished) {
        // Taking front() relies on the scores not being empty; HandleWinner has added the round
        // just played before it comes here.
        const std::vector<SeatIndex> ranking = mScoreBoardData.GetWinnersBySeatIndex();
        const bool bottomWon = ranking.front() == SeatIndex::BottomSeatIndex;
        const int totalRounds =
            TotalRoundExtension::GetTotalRoundValue(mTable.Services().Round().GetTotalRounds());
        UpdateGameStatistics(bottomWon);
        ReportFinishedGame(bottomWon, totalRounds);
        RecordFinishedGame(totalRounds, ranking);
    }
    if (!fromButtonClick) {
        AskForScoreBoardAd();
    }
    PlayingController::LogAnalyticsEvent(
        {{"SCORE_CARD_OPENED", fromButtonClick ? "BUTTON_CLICKED" : "GAME END"}});
    // A look by button asks for no decision, so it must leave the pending choice as it is.
    if (!fromButtonClick) {
        mPendingChoiceIsEndGame = isEndGame;
    }
    ShowScoreBoardAfterDelay(fromButtonClick, isEndGame,
                             fromButtonClick ? 0.0f : PlayingController::SCORE_BOARD_DELAY);
    if (gameFinished) {
        CountFinishedGame();
    }
}

// Updates the lifetime figures, the wins in total and at the robots' level, and the player's own
// level. That level grows by 0.2 for a win and 0.1 otherwise, so from 3.0 it goes to 3.2 or 3.1;
// five wins or ten lost games add one whole level.
void RoundLifecycle::UpdateGameStatistics(bool bottomWon) {
    Game::GameStatisticsManager::OnGameFinished(
        TotalRoundExtension::GetTotalRoundValue(mTable.Services().Round().GetTotalRounds()),
        mScoreBoardData.GetTotalPointsForAll()[SeatIndex::BottomSeatIndex].Points, bottomWon);
    const float level = Prefs::GetFloat(Prefs::KeyLevel, Prefs::default_Level);
    if (bottomWon) {
        Prefs::SetInt(Prefs::KeyGamesWon, Prefs::GetInt(Prefs::KeyGamesWon, Prefs::default_GamesWon) + 1);
        const std::string key = Prefs::KeyGamesWonAtLevel(RobotLevelExtension::GetName(mTable.RobotsLevel()));
        Prefs::SetInt(key, Prefs::GetInt(key, 0) + 1);
        Prefs::SetFloat(Prefs::KeyLevel, level + 0.2f);
    } else {
        Prefs::SetFloat(Prefs::KeyLevel, level + 0.1f);
    }
}

void RoundLifecycle::ReportFinishedGame(bool bottomWon, int totalRounds) {
    if (auto* manager = mTable.Services().Manager()) {
        manager->SendGamePlayedEvent(bottomWon, totalRounds);
    }
}

// Turns the totals keyed by seat into an array indexed by the seat's number. The braces zero it,
// so a seat without a total is recorded as 0.
void RoundLifecycle::RecordFinishedGame(int totalRounds, const std::vector<SeatIndex>& ranking) {
    std::array<int, 4> totals{};
    for (const auto& [seat, item] : mScoreBoardData.GetTotalPointsForAll()) {
        totals[static_cast<std::size_t>(seat)] = item.Points;
    }
    mTable.Recorder().RecordGameEnd(totalRounds, totals, ranking);
}

// Asked as the board is being scheduled, so that the answer can be there when the player chooses.
// If it is still outstanding by then, the flag's last value decides.
void RoundLifecycle::AskForScoreBoardAd() {
    auto* manager = mTable.Services().Manager();
    if (manager == nullptr) {
        return;
    }
    manager->CanShowAd(
        Game::AdsManager::ScoreboardInterstitial, mTable.WhileAliveWithArg<bool>([this](bool canShow) {
            canShowScoreBoardCloseAd = canShow;
            Game::MyLogger::LogWarning(&mTable, fmt::format("Can Show Ad After close Score board "
                                                            "canShowScoreBoardCloseAd[{0}]",
                                                            canShow ? "True" : "False"));
        }));
}

void RoundLifecycle::ShowScoreBoardAfterDelay(bool fromButtonClick, bool isEndGame, float delay) {
    auto show = mTable.WhileAlive([this, fromButtonClick, isEndGame] {
        // Looked up again when the delay is over, because the board found by OpenScoreActivity may
        // no longer be there.
        const auto board = mTable.Services().Dialogs().Find<IScoreBoard>();
        if (!board) {
            return;
        }
        // The data and both listeners are set before the dialog opens, so the board has its
        // content and a place to report to from the start. A board that is already open just gets
        // the new data.
        board->SetUserScoresData(
            mScoreBoardData,
            mTable.WhileAliveWithArg<SCORE_BUTTON_EVENTS>(
                [this, isEndGame](SCORE_BUTTON_EVENTS choice) { OnScoreBoardChoice(choice, isEndGame); }),
            fromButtonClick, isEndGame, SeatNames());
        board->SetClosedListener(mTable.WhileAlive([this] { OnScoreBoardClosed(); }));
        mTable.ChoiceCue().Hide();
        if (!board.entry->IsOpened()) {
            mTable.Services().Screens().OpenDialog(board.entry);
        }
        // The autoplayer is told of round-end boards alone, since a board opened by button has no
        // choice for it to make.
        if (AutoPlayer* autoplayer = mTable.AutoPlay(); autoplayer && !fromButtonClick) {
            autoplayer->OnScoreBoardOpened();
        }
    });
    mTable.Clock().Timers().CallAfterDelay(delay, show);
}

// After a choice, OnScoreBoardChoice has emptied mPendingChoiceIsEndGame and the cue stays hidden.
// After a plain close the value is still there, and the cue reminds the player that the game is
// waiting.
void RoundLifecycle::OnScoreBoardClosed() {
    // A choice is raised just after its board closes: look once it had its turn.
    mTable.Services().Timers().CallAfterDelay(0.0f, mTable.WhileAlive([this] {
        if (HasPendingChoice()) {
            mTable.ChoiceCue().Show();
        }
    }));
}

bool RoundLifecycle::HasPendingChoice() const {
    const auto board = mTable.Services().Dialogs().Find<IScoreBoard>();
    // The question is whether a value is held, not what it is: false stands for a pending choice
    // between rounds, and no value means that nothing is owed.
    return mPendingChoiceIsEndGame.has_value() && board && !board.entry->IsOpened();
}

void RoundLifecycle::CountFinishedGame() {
    const int finishedGames = mTable.Services().CountFinishedGame();
    if (const auto& finished = mTable.Services().Table().onGameFinished) {
        finished(finishedGames);
    }
}

void RoundLifecycle::OnScoreBoardChoice(SCORE_BUTTON_EVENTS choice, bool isEndGame) {
    // Emptied first, so the check that follows the board's closing finds no choice outstanding.
    mPendingChoiceIsEndGame.reset();
    mTable.ChoiceCue().Hide();
    const std::string flags =
        fmt::format("isEndGame[{0}] canShowScoreBoardCloseAd[{1}]", isEndGame ? "True" : "False",
                    canShowScoreBoardCloseAd ? "True" : "False");
    switch (choice) {
        case SCORE_BUTTON_EVENTS::NEW_ROUND: {
            Game::MyLogger::LogWarning(&mTable, "SCORE_BUTTON_EVENTS.NEW_ROUND " + flags);
            PlayingController::LogAnalyticsEvent(
                {{"event", isEndGame ? "NEW_GAME_CLICKED" : "NEW_ROUND_CLICKED"}});
            // Both lambdas are wrapped in std::function because they are of different types, which
            // the conditional operator could not otherwise bring together.
            auto next = isEndGame ? std::function<void()>([this] { StartNewGame(); })
                                  : std::function<void()>([this] { StartNewRound(); });
            OnChoiceNextStep(canShowScoreBoardCloseAd, std::string(Game::AdsManager::ScoreboardInterstitial),
                             mTable.WhileAlive(next));
            return;
        }
        case SCORE_BUTTON_EVENTS::END_GAME:
            Game::MyLogger::LogWarning(&mTable, "SCORE_BUTTON_EVENTS.END_GAME " + flags);
            PlayingController::LogAnalyticsEvent({{"event", "END_GAME_CLICKED"}});
            OnChoiceNextStep(canShowScoreBoardCloseAd, std::nullopt,
                             mTable.WhileAlive([this] { ClosePlaying(); }));
            return;
    }
    // A value that matches neither case leaves the table too, though without asking for an
    // advertisement.
    ClosePlaying();
}

void RoundLifecycle::OnChoiceNextStep(bool showAd, const std::optional<std::string>& placement,
                                      std::function<void()> next) {
    if (!showAd) {
        next();
        return;
    }
    // The permission is used up here, so one answer allows one advertisement; the next round's end
    // has to ask again.
    canShowScoreBoardCloseAd = false;
    Game::OnlineClients* online = mTable.Services().Online();
    if (online == nullptr) {
        next();  // no advertising on a run without services
        return;
    }
    // The advertising is outside the table: whatever it reports, and however
    // often, one round's end goes on to one next step. Until then the
    // advertisement covers the table.
    mTable.Clock().SetCovered(TableClock::Cover::ADVERTISEMENT, true);
    online->Ads().ShowInterstitial(
        placement, Game::ActionExtension::AtMostOnce(mTable.WhileAlive([this, next = std::move(next)] {
            // The cover comes off before the next step, which may deal cards on this table and
            // needs its clock running.
            mTable.Clock().SetCovered(TableClock::Cover::ADVERTISEMENT, false);
            next();
        })));
}

// The round data is cleared before the buttons read it for their display, and the old cards are
// gone from the model and the panels before the dealer starts.
void RoundLifecycle::StartNewRound() {
    Game::MyLogger::Log(&mTable, "StartNewRound");
    PlayingController::LogAnalyticsEvent({{"event", "START_NEW_ROUND"}});
    mTable.Services().Round().ClearDataForNewRound();
    mTable.Buttons().SetRoundInfoData();
    ClearDataForNewRound();
    mTable.Dealer().StartGame(PlayingController::NEW_ROUND_DEAL_DELAY);
}

// Does not clear the table or deal by itself as StartNewRound does; after resetting the round data
// it has the scene reloaded. Without an app manager the old table stays and a warning is logged.
void RoundLifecycle::StartNewGame() {
    Game::MyLogger::Log(&mTable, "StartNewGame");
    PlayingController::LogAnalyticsEvent({{"event", "START_NEW_GAME"}});
    mTable.Services().Round().ClearDataForNewGame();
    mTable.Buttons().SetRoundInfoData();
    if (auto* manager = mTable.Services().Manager()) {
        manager->ReloadCurrentScene();
    } else {
        Game::MyLogger::LogWarning(&mTable, "No app manager: the table cannot be reloaded");
    }
}

// Clears the cards and what the panels show of them. The scores are deliberately not among it,
// because the totals have to carry over from round to round.
void RoundLifecycle::ClearDataForNewRound() {
    mTable.Model().Clear();  // the hands and the piles; panels and piles show the model
    mTable.Story().OnNewRound();
    for (const auto& panel : mTable.UserPanels()) {
        panel.data->ClearDataNewRound();
    }
}

// The saved game is dropped as well, so a game left this way is not offered for continuing.
// Without an app manager no other scene is loaded.
void RoundLifecycle::ClosePlaying() {
    Game::MyLogger::Log(&mTable, "ClosePlayin Called...");
    Game::GameStatisticsManager::OnGameLeft();  // nothing when the game was played to its end
    mTable.Saver().Forget();
    PlayingController::LogAnalyticsEvent({{"event", "CLOSED"}});
    if (auto* manager = mTable.Services().Manager()) {
        manager->LoadScene(Game::IGameManager::SceneHome);
    }
}

void RoundLifecycle::OnButtonScoreBoardClicked() {
    Game::MyLogger::Log(&mTable, "OnButtonScoreBoardClicked");
    if (mPendingChoiceIsEndGame) {
        // The round-end board was closed with back before a choice: it comes
        // back with its choice, so the game can always go on.
        PlayingController::LogAnalyticsEvent({{"SCORE_CARD_OPENED", "BUTTON_CLICKED"}});
        // Goes around OpenScoreActivity, which would write the statistics and count the finished
        // game a second time. Passing false for fromButtonClick makes the board ask for its choice
        // again.
        ShowScoreBoardAfterDelay(false, *mPendingChoiceIsEndGame, 0.0f);
        return;
    }
    OpenScoreActivity(true, false);
}

// The starting half of the counts whose winning half is in UpdateGameStatistics: one more game in
// total and one at the robots' level, where a level not yet counted begins at 0.
void RoundLifecycle::CountGamePlayed() {
    Prefs::SetInt(Prefs::KeyGamesPlayed,
                  Prefs::GetInt(Prefs::KeyGamesPlayed, Prefs::default_GamesPlayed) + 1);
    const std::string key = Prefs::KeyGamesPlayedAtLevel(RobotLevelExtension::GetName(mTable.RobotsLevel()));
    Prefs::SetInt(key, Prefs::GetInt(key, 0) + 1);
    Game::GameStatisticsManager::OnGameStarted(
        TotalRoundExtension::GetTotalRoundValue(mTable.Services().Round().GetTotalRounds()));
}

// Rebuilds the scores and then takes one of two ways: a save that holds a table resumes in the
// middle of its round, while one made between rounds gets a fresh deal. The game is reported as
// continued, not started, so it is not counted as played again.
void RoundLifecycle::ContinueGame(const SavedGame& game) {
    for (std::size_t i = 0; i < game.scores.size(); ++i) {
        const auto& points = game.scores[i];
        // Round numbers begin at 1 while the rows begin at 0, so three saved rows become rounds 1,
        // 2 and 3.
        mScoreBoardData.AddScore(
            ScoreItem(static_cast<int>(i) + 1, points[0], points[1], points[2], points[3]));
    }
    mTable.Story().OnRoundScored(mScoreBoardData);
    Game::GameStatisticsManager::OnGameContinued();
    if (game.table) {
        mTable.Dealer().Resume(*game.table);
        return;
    }
    mTable.Services().Round().ClearDataForNewRound();
    mTable.Buttons().SetRoundInfoData();
    mTable.Dealer().StartGame(PlayingController::NEW_ROUND_DEAL_DELAY);
}

// The rows list bottom, left, top, right. ContinueGame reads its rows by position, so a change of
// order here has to be matched there.
std::vector<std::array<int, 4>> RoundLifecycle::ScoreRows() const {
    std::vector<std::array<int, 4>> rows;
    for (const ScoreItem& item : mScoreBoardData.ScoreDataList()) {
        rows.push_back({item.UserPointBottom, item.UserPointLeft, item.UserPointTop, item.UserPointRight});
    }
    return rows;
}

// Indexed by the seat's number, like the totals in RecordFinishedGame; a seat without a panel
// keeps an empty name.
std::array<std::string, 4> RoundLifecycle::SeatNames() const {
    std::array<std::string, 4> names;
    for (SeatIndex seat : ALL_SEATS) {
        if (UserPanelController* panel = mTable.mUserList(seat)) {
            names[static_cast<std::size_t>(seat)] = panel->Name;
        }
    }
    return names;
}

}  // namespace Playing
