#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Elements.h"
#include "presentation/ScoreBoardContract.h"
#include "presentation/screens/BaseDialog.h"
#include "presentation/screens/ShownEntry.h"
#include "rules/SeatIndex.h"

namespace platform {
class Text;
class Application;
}  // namespace platform

namespace Game {
class ButtonPointerHandlerEventListener;
class SimpleButtonController;
}  // namespace Game

namespace Playing {

class ScoreBoardUserProfileController;

// One seat's profile panel on the board.
struct ScoreUserDataPanels {
    ScoreBoardUserProfileController* UserProfileHandler = nullptr;
    SeatIndex seat = SeatIndex::BottomSeatIndex;
};

// The score board dialog over the table: one row per finished round, the
// seats' totals, the winner in blue at the end of a game, and the player's
// choice raised after the board has closed.
class ScoreScreenHandler : public Game::Screen::ShownEntry<Game::Dialog::BaseDialog>, public IScoreBoard {
public:
    static constexpr const char* DEFAULT_ROW_TEMPLATE = "ScoreRow";
    static constexpr float DEFAULT_ROW_SPACING = 64.0f;

    ScoreScreenHandler(platform::Element& owner, platform::Application& app);

    void SetUserScoresData(const ScoreBoardDataContainer& scoreData,
                           std::function<void(SCORE_BUTTON_EVENTS)> scoreCloseEvent, bool IsFromButtonClicked,
                           bool isGameEnd, const std::array<std::string, 4>& seatNames) override;
    void SetClosedListener(std::function<void()> listener) override { mClosedListener = std::move(listener); }
    void InitButtonEvents();
    // Closes the top of the screen stack, which is this board.
    void CloseScreen();
    // Puts "New Round" beside "Leave Playing", or alone where the close button is.
    void PlaceNewRound();

    // The line above the totals at a game's end, with the lead over the
    // runner-up: "You win with 38, 4 ahead of TOP!" for the player,
    // "LEFT wins with 38, 4 ahead of Guest" for a robot ("level with" on a tie).
    struct WinnerLineData {
        SeatIndex winner;
        std::string name;
        int points = 0;
        std::string nextName;
        int ahead = 0;
    };
    static std::string WinnerLine(const WinnerLineData& line);
    // The board's title: "Round 3 of 5", or "Round 3" in an endless game (no length).
    static std::string RoundTitle(int round, int totalRounds);

protected:
    void OnShown() override { InitButtonEvents(); }
    void OnHiding() override;
    // The closed listener runs after the close's own listener.
    void OnClosed() override;

private:
    void FillProfiles(const ScoreBoardDataContainer& scoreData, SeatIndex winnerSeat, bool isGameEnd,
                      const std::array<std::string, 4>& seatNames);
    void FillRows(const ScoreBoardDataContainer& scoreData, SeatIndex winnerSeat, bool isGameEnd);
    void HandleButtonsVisibilty(bool IsFromButtonClicked, bool isGameEnd);
    void FillWinnerLine(const ScoreBoardDataContainer& scoreData, SeatIndex winnerSeat, bool isGameEnd,
                        const std::array<std::string, 4>& seatNames);
    void OnChoice(const char* logLine, std::optional<SCORE_BUTTON_EVENTS> choice);

    platform::Application& mApp;
    platform::ElementRef MainHiddebleContainer;
    platform::ElementRef ScoreItemParent;
    Game::ButtonPointerHandlerEventListener* ButtonEye = nullptr;
    Game::SimpleButtonController* ButtonNewRound = nullptr;
    Game::SimpleButtonController* ButtonEndGame = nullptr;
    Game::SimpleButtonController* ButtonClose = nullptr;
    platform::Text* TextWinner = nullptr;
    platform::Text* TextTitle = nullptr;
    // Where the layout puts "New Round" beside "Leave Playing"; alone, it takes
    // the centred place of the close button.
    Game::Vector2 mNewRoundPairedPosition;
    bool mNewRoundAlone = false;
    std::vector<ScoreUserDataPanels> UserPanels;
    std::function<void(SCORE_BUTTON_EVENTS)> ActionButtonClickEvent;
    std::function<void()> mClosedListener;
};

}  // namespace Playing
