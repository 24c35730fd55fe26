/*
 * Runs the table's timers on a timeline that stops while a cover is on.
 */
#include "table/TableClock.h"

#include "platform/Routines.h"

namespace Playing {

TableClock::TableClock(const Game::TimerHelper& appTimers, const platform::Clock& clock)
    : mLine(std::make_shared<platform::Timeline>(clock)), mTimers(appTimers.OnTimeline(mLine)) {}

TableClock::~TableClock() {
    mLine->Resume();
}

// Each cover has its own bit, so closing a dialog during an advertisement keeps the table paused.
void TableClock::SetCovered(Cover cover, bool covered) {
    mCovers.set(static_cast<std::size_t>(cover), covered);
    if (mCovers.any()) {
        mLine->Pause();
    } else {
        mLine->Resume();
    }
}

bool TableClock::IsPaused() const {
    return mLine->IsPaused();
}

}  // namespace Playing
