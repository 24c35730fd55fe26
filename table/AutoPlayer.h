#pragma once

#include <functional>

#include "common/core/Vector2.h"

namespace platform {
class Application;
class Element;
}  // namespace platform

namespace Playing {

class PlayingController;

// Plays the bottom seat the way a person would, through the pointer: on its
// turn it double-taps the card a robot of its level picks, or presses pass; on the
// score board it presses "New Round" / "New Game", except after every fifth
// finished game, when it leaves the table for the home screen. For demos and
// soak runs.
class AutoPlayer {
public:
    static constexpr double THINK_TIME = 0.3;  // seconds before acting (the table's at the table)
    static constexpr double TAP_GAP = 0.1;     // between the two taps of a double tap

    static constexpr int LEAVE_EVERY_GAMES = 5;

    // gamesFinished answers the run's count of finished games.
    AutoPlayer(PlayingController& table, platform::Application& app, std::function<int()> gamesFinished)
        : mTable(table), mApp(app), mGamesFinished(std::move(gamesFinished)) {}

    void OnBottomTurn();
    void OnScoreBoardOpened();

    // Where a finger would touch a card of the bottom hand: its left strip,
    // which the next card (drawn over it) leaves uncovered.
    static Game::Vector2 TouchPointOfCard(const platform::Element& card);
    // An advertisement's close button has just shown: pressed at once, as a
    // person who wants to play on would.
    static void CloseAdvertisement(platform::Application& app, const platform::Element& closeButton);
    // Presses and releases the pointer at a stage point, now.
    static void TapAt(platform::Application& app, Game::Vector2 point);

private:
    PlayingController& mTable;
    platform::Application& mApp;
    std::function<int()> mGamesFinished;
};

}  // namespace Playing
