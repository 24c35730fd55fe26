#pragma once

#include <bitset>
#include <memory>

#include "timing/TimerHelper.h"

namespace platform {
class Clock;
class Timeline;
}  // namespace platform

namespace Playing {

// The table's own time. Everything the table times - its delayed calls, its
// card moves and the pauses between them - counts on it, and it stands still
// while something covers the table (a dialog on the screen stack, a
// full-screen advertisement): the robots wait while the player is in the
// menu, and the game goes on where it was when the menu closes. The game
// clock runs on, and with it the dialogs' own animations.
class TableClock {
public:
    enum class Cover { DIALOG, ADVERTISEMENT, COUNT };

    // `appTimers` gives the persistent host the table's delayed calls run on.
    TableClock(const Game::TimerHelper& appTimers, const platform::Clock& clock);
    // Runs on: a delayed call of a table that is gone then ends instead of waiting for ever.
    ~TableClock();
    TableClock(const TableClock&) = delete;
    TableClock& operator=(const TableClock&) = delete;

    const Game::TimerHelper& Timers() const { return mTimers; }
    // The table stands still while any cover is on.
    void SetCovered(Cover cover, bool covered);
    bool IsPaused() const;

private:
    std::shared_ptr<platform::Timeline> mLine;
    Game::TimerHelper mTimers;
    std::bitset<static_cast<std::size_t>(Cover::COUNT)> mCovers;
};

}  // namespace Playing
