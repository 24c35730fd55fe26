#pragma once

#include <array>
#include <functional>

#include "platform/Routines.h"
#include "rules/TableModel.h"

namespace Playing {

class PlayingController;

// The deal: a moment's wait, the 52 cards made once per table, gathered to
// the centre, shuffled and given out thirteen to a seat, then the hands laid
// out one after another (Left, Top, Right, Bottom) and the opening turn given.
class TableDealer {
public:
    explicit TableDealer(PlayingController& table);

    // Names the seats, then deals `timeDelay` seconds (paced) later.
    void StartGame(float timeDelay);
    void DealCards();
    void Generate52Cards();
    // Every card face down to the centre at once; `action` when the last is there.
    void ResetCardPositionsOnStart(std::function<void()> action);
    // A saved round goes on: the seats named, then a moment later the cards
    // put where the round had them and the seat to act told its turn.
    void Resume(TableModelState state);

private:
    void DealOut();
    // The hands of the next deal: the stacked deal of the options, or the
    // shuffled deck cut in four.
    std::array<TableModel::Hand, 4> NextHands();
    platform::Routine LayOutHandsAfterDeal();
    void PutRoundOnTable(const TableModelState& state);

    PlayingController& mTable;
};

}  // namespace Playing
