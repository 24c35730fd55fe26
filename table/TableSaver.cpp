/*
 * Decides whether this run keeps its game, gathers the round, the scores and the open table into
 * one SavedGame, and hands it to the save store or has the store drop it.
 */
#include "table/TableSaver.h"

#include "presentation/GameServices.h"
#include "presentation/SavedGame.h"
#include "rules/RoundDataModel.h"
#include "table/PlayingController.h"
#include "table/RoundLifecycle.h"

namespace Playing {

TableSaver::TableSaver(PlayingController& table) : mTable(table) {}

bool TableSaver::Saves() const {
    const TableOptions& options = mTable.Services().Table();
    return mTable.Services().SavedGames().Keeps() && (!options.autoplay || options.saveAutoplay);
}

SavedGame TableSaver::Snapshot() const {
    const RoundDataModel& round = mTable.Services().Round();
    SavedGame game;
    game.totalRounds = round.GetTotalRounds();
    game.round = round.GetCurrentRound();
    game.robotLevel = mTable.RobotsLevel();
    game.scores = mTable.Rounds().ScoreRows();
    // The table goes in only while a round is open; a game saved between rounds has its scores and
    // round number but no table.
    if (mTable.Model().IsPlaying()) {
        game.table = mTable.Model().State();
    }
    return game;
}

void TableSaver::SaveNow() {
    const TablePhase phase = mTable.Model().Phase();
    if (!Saves() || !(mTable.Model().IsPlaying() || phase == TablePhase::ROUND_OVER)) {
        return;  // dealing, or the game is over: nothing of its own to keep
    }
    mTable.Services().SavedGames().Save(Snapshot());
}

void TableSaver::Forget() {
    // Without this check, a run that keeps no games would remove the one already saved.
    if (Saves()) {
        mTable.Services().SavedGames().Remove();
    }
}

}  // namespace Playing
