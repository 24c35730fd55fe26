/*
 * Fills the score board, places its buttons and reports the player's choice. SetUserScoresData is
 * the entry for each showing: it stores the choice callback, then fills title, seat panels, round
 * rows and winner line, and last sets up the buttons. InitButtonEvents routes the clicks to
 * OnChoice, which closes the board before raising the stored callback. Elements missing from the
 * layout leave null pointers or empty references, which are tested before use. The position of
 * "New Round" depends on the other buttons, so it is worked out again when the view changes.
 */
#include "presentation/ScoreScreenHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
#include "platform/Widgets.h"
#include "presentation/ButtonPointerHandlerEventListener.h"
#include "presentation/ScoreBoardUserProfileController.h"
#include "presentation/ScoreListItemLayoutController.h"
#include "presentation/SimpleButtonController.h"
#include "presentation/TransformExtension.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"

namespace Playing {

namespace {

template <class T>
T* ComponentOn(platform::Element& dialog, const char* name) {
    platform::Element* element = dialog.FindDescendant(name);
    if (element == nullptr) {
        Game::MyLogger::LogWarning(nullptr, std::string("ScoreBoard=>missing element ") + name);
        return nullptr;
    }
    // Adds the component when the element lacks it, so a null result means that the element itself
    // is missing.
    return &element->GetOrAddComponent<T>();
}

// A panel's seat: its enumeration name ("LeftSeatIndex") or its number.
std::optional<SeatIndex> SeatOf(const platform::Element& panel) {
    const std::string text = panel.GetProperty("seat");
    for (SeatIndex seat : ALL_SEATS) {
        if (text == SeatIndexExtension::GetName(seat) || text == std::to_string(static_cast<int>(seat))) {
            return seat;
        }
    }
    return std::nullopt;
}

// PlaceNewRound copies the positions of other buttons; the frame's wait lets them move first, or
// it would copy the old ones. Board and handler are looked up again afterwards, as either may be
// gone.
platform::Routine PlaceNewRoundNextFrame(platform::ElementRef board) {
    co_await platform::NextFrame();
    if (platform::Element* element = board.Get()) {
        if (auto* handler = element->GetComponent<ScoreScreenHandler>()) {
            handler->PlaceNewRound();
        }
    }
}

}  // namespace

ScoreScreenHandler::ScoreScreenHandler(platform::Element& owner, platform::Application& app)
    : ShownEntry(owner, Game::Screen::EnumDialogs::ScoreBoardDialog), mApp(app) {
    if (platform::Element* content = owner.FindDescendant("MainHiddebleContainer")) {
        MainHiddebleContainer = content->Ref();
    }
    if (platform::Element* list = owner.FindDescendant("ScoreItemParent")) {
        ScoreItemParent = list->Ref();
    } else {
        Game::MyLogger::LogError(this, "ScoreBoard=>no ScoreItemParent: rounds cannot be listed");
    }
    ButtonEye = ComponentOn<Game::ButtonPointerHandlerEventListener>(owner, "ButtonEye");
    ButtonNewRound = ComponentOn<Game::SimpleButtonController>(owner, "ButtonNewRound");
    ButtonEndGame = ComponentOn<Game::SimpleButtonController>(owner, "ButtonEndGame");
    ButtonClose = ComponentOn<Game::SimpleButtonController>(owner, "ButtonClose");
    if (platform::Element* line = owner.FindDescendant("TextWinner")) {
        TextWinner = line->GetComponent<platform::Text>();
    }
    if (platform::Element* title = owner.FindDescendant("TextTitle")) {
        TextTitle = title->GetComponent<platform::Text>();
    }
    // Remembered before PlaceNewRound first moves the button. It is the fallback when there is no
    // other button to take a position from.
    if (ButtonNewRound != nullptr) {
        mNewRoundPairedPosition = ButtonNewRound->Owner().Position();
    }
    // A window that changes shape under the board moves its other buttons: "New
    // Round" follows once they are in place.
    app.GetStage().AddViewListener(owner.Ref(), [board = owner.Ref()] {
        // A board that is not showing needs no routine: its next SetUserScoresData places the
        // button anyway.
        if (platform::Element* element = board.Get(); element != nullptr && element->IsActiveInHierarchy()) {
            element->StartRoutine(PlaceNewRoundNextFrame(board));
        }
    });
    if (platform::Element* panels = owner.FindDescendant("UserPanels")) {
        for (const auto& panel : panels->Children()) {
            // A child whose "seat" property names no seat gets no controller and is left as the
            // layout made it.
            if (auto seat = SeatOf(*panel)) {
                UserPanels.push_back({&panel->GetOrAddComponent<ScoreBoardUserProfileController>(), *seat});
            }
        }
    }
}

void ScoreScreenHandler::OnHiding() {
    // A board closed while the eye was held must not come back empty.
    if (platform::Element* content = MainHiddebleContainer.Get()) {
        content->SetActive(true);
    }
}

void ScoreScreenHandler::OnClosed() {
    if (mClosedListener) {
        // Calls a copy, so a listener that sets another listener does not destroy the function
        // while it is running.
        const auto closed = mClosedListener;
        closed();
    }
}

void ScoreScreenHandler::SetUserScoresData(const ScoreBoardDataContainer& scoreData,
                                           std::function<void(SCORE_BUTTON_EVENTS)> scoreCloseEvent,
                                           bool IsFromButtonClicked, bool isGameEnd,
                                           const std::array<std::string, 4>& seatNames) {
    // OnChoice empties this callback when it is used, so every showing has to bring its own.
    ActionButtonClickEvent = std::move(scoreCloseEvent);
    if (TextTitle != nullptr) {
        // The round being played, or the one just scored (the next is counted when it starts).
        const RoundDataModel& round = RoundDataModel::Instance();
        TextTitle->SetText("<b>" +
                           RoundTitle(round.GetCurrentRound(),
                                      TotalRoundExtension::GetTotalRoundValue(round.GetTotalRounds())) +
                           "</b>");
    }
    const std::vector<SeatIndex> winners = scoreData.GetWinnersBySeatIndex();
    // The bottom seat stands in when there is no ranking. Panels, rows and winner line use this
    // seat as the winner only when isGameEnd is true.
    const SeatIndex winnerSeat = winners.empty() ? SeatIndex::BottomSeatIndex : winners.front();
    FillProfiles(scoreData, winnerSeat, isGameEnd, seatNames);
    FillRows(scoreData, winnerSeat, isGameEnd);
    FillWinnerLine(scoreData, winnerSeat, isGameEnd, seatNames);
    HandleButtonsVisibilty(IsFromButtonClicked, isGameEnd);
}

void ScoreScreenHandler::FillProfiles(const ScoreBoardDataContainer& scoreData, SeatIndex winnerSeat,
                                      bool isGameEnd, const std::array<std::string, 4>& seatNames) {
    for (const auto& [seat, total] : scoreData.GetTotalPointsForAll()) {
        const auto panel =
            std::find_if(UserPanels.begin(), UserPanels.end(),
                         [seat = seat](const ScoreUserDataPanels& row) { return row.seat == seat; });
        // Totals for a seat without a panel are skipped, and the other seats are still filled.
        if (panel == UserPanels.end()) {
            continue;
        }
        panel->UserProfileHandler->SetName(seatNames[static_cast<std::size_t>(seat)]);
        panel->UserProfileHandler->SetPoints(total.Points);
        // Also called with false, which clears the highlight left by an earlier game's end.
        panel->UserProfileHandler->SetWinner(seat == winnerSeat && isGameEnd);
    }
}

void ScoreScreenHandler::FillRows(const ScoreBoardDataContainer& scoreData, SeatIndex winnerSeat,
                                  bool isGameEnd) {
    platform::Element* list = ScoreItemParent.Get();
    if (list == nullptr) {
        Game::MyLogger::LogError(this, "ScoreBoard=>no ScoreItemParent: rounds cannot be listed");
        return;
    }
    // Rows are rebuilt for each showing; without this, those of the last one would remain among
    // the new ones.
    Game::TransformExtension::RemoveAllViews(*list);
    const std::string rowTemplate = list->GetProperty("rowTemplate", DEFAULT_ROW_TEMPLATE);
    float spacing = DEFAULT_ROW_SPACING;
    try {
        // std::stof throws on text such as "wide" or on a value too large for a float. The
        // assignment then never happens and the default spacing stands.
        spacing = std::stof(list->GetProperty("rowSpacing", std::to_string(DEFAULT_ROW_SPACING)));
    } catch (const std::exception& exception) {
        Game::MyLogger::LogException(this, exception);
    }
    const auto& rounds = scoreData.ScoreDataList();
    // The list is as tall as its rows; a scroll area around it shows the part
    // that fits, the latest round in view.
    const float height = spacing * static_cast<float>(rounds.size());
    // Only the height changes. It has to be set before ScrollToEnd below, which depends on how
    // tall the content is.
    list->SetSize({list->Size().x, height});
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        platform::Element* row = mApp.Layouts().Instantiate(rowTemplate, *list);
        if (row == nullptr) {
            Game::MyLogger::LogError(this, "ScoreBoard=>the row template " + rowTemplate + " did not build");
            // The remaining rows use the same template, so the loop stops instead of logging the
            // same error for each.
            break;
        }
        auto& controller = row->GetOrAddComponent<ScoreListItemLayoutController>();
        controller.SetData(rounds[i]);
        if (isGameEnd) {
            // Comes after SetData, which would wipe the marking. The winner of the whole game is
            // marked in every row, not the best seat of each round.
            controller.SetWinner(winnerSeat);
        }
        // Rows are centred in their slots from the top down: three rows at spacing 40 make a
        // height of 120 and positions 40, 0 and -40.
        row->SetPosition({0.0f, height / 2.0f - spacing * (static_cast<float>(i) + 0.5f)});
    }
    if (platform::Element* window = list->Parent()) {
        // Scrolls only when the parent's scroll area really has this list as its content.
        if (auto* area = window->GetComponent<platform::ScrollArea>(); area && area->Content() == list) {
            area->ScrollToEnd();
        }
    }
}

std::string ScoreScreenHandler::RoundTitle(int round, int totalRounds) {
    // An endless game has the length -1 and so gets no "of": (2, 5) gives "Round 2 of 5", (4, -1)
    // gives "Round 4".
    return totalRounds > 0 ? fmt::format("Round {0} of {1}", round, totalRounds)
                           : fmt::format("Round {0}", round);
}

std::string ScoreScreenHandler::WinnerLine(const WinnerLineData& line) {
    const std::string margin = line.ahead > 0 ? fmt::format(", {0} ahead of {1}", line.ahead, line.nextName)
                                              : fmt::format(", level with {0}", line.nextName);
    // The bottom seat is the player at this device and is addressed as "You"; its name is not
    // used. With 12 points and a lead of 8 over Left, the line reads "You win with 12, 8 ahead of
    // Left!".
    if (line.winner == SeatIndex::BottomSeatIndex) {
        return fmt::format("You win with {0}{1}!", line.points, margin);
    }
    return fmt::format("{0} wins with {1}{2}", line.name, line.points, margin);
}

void ScoreScreenHandler::FillWinnerLine(const ScoreBoardDataContainer& scoreData, SeatIndex winnerSeat,
                                        bool isGameEnd, const std::array<std::string, 4>& seatNames) {
    if (TextWinner == nullptr) {
        return;
    }
    // The line is switched off as well as on, so one from a finished game does not stay on the
    // board during the next.
    TextWinner->Owner().SetActive(isGameEnd);
    if (!isGameEnd) {
        return;
    }
    const auto totals = scoreData.GetTotalPointsForAll();
    // A seat missing from the totals counts as 0 points.
    const auto pointsOf = [&totals](SeatIndex seat) {
        const auto found = totals.find(seat);
        return found != totals.end() ? found->second.Points : 0;
    };
    // The runner-up: the next of the ranking, which the winner leads by the difference.
    const std::vector<SeatIndex> ranking = scoreData.GetWinnersBySeatIndex();
    const auto next =
        std::find_if(ranking.begin(), ranking.end(), [winnerSeat](SeatIndex s) { return s != winnerSeat; });
    // With nobody else in the ranking the winner's own seat is used, which keeps the index below
    // valid.
    const SeatIndex nextSeat = next != ranking.end() ? *next : winnerSeat;
    // The margin is the runner-up's total minus the winner's, since the lower total leads: 20
    // against 12 gives 8. Equal totals give 0 and the "level with" wording.
    TextWinner->SetText(WinnerLine({winnerSeat, seatNames[static_cast<std::size_t>(winnerSeat)],
                                    pointsOf(winnerSeat), seatNames[static_cast<std::size_t>(nextSeat)],
                                    pointsOf(nextSeat) - pointsOf(winnerSeat)}));
}

void ScoreScreenHandler::HandleButtonsVisibilty(bool IsFromButtonClicked, bool isGameEnd) {
    const auto show = [](Game::SimpleButtonController* button, bool visible, const char* text) {
        if (button == nullptr) {
            return;
        }
        button->Show(visible);
        // A null text leaves the button's label as it is.
        if (text != nullptr) {
            button->SetText(text);
        }
    };
    // Tested first, so a board opened from a button offers only "Close", even when isGameEnd is
    // true.
    if (IsFromButtonClicked) {
        show(ButtonClose, true, nullptr);
        show(ButtonNewRound, false, nullptr);
        show(ButtonEndGame, false, nullptr);
    } else if (isGameEnd) {
        show(ButtonClose, false, nullptr);
        show(ButtonEndGame, true, "Leave Playing");
        show(ButtonNewRound, true, "New Game");
    } else {
        show(ButtonClose, false, nullptr);
        show(ButtonEndGame, false, nullptr);
        show(ButtonNewRound, true, "New Round");
    }
    // True only between rounds, when "New Round" is the one button shown. It must be set before
    // PlaceNewRound reads it, and it is kept for later calls after a view change.
    mNewRoundAlone = !IsFromButtonClicked && !isGameEnd;
    PlaceNewRound();
}

void ScoreScreenHandler::PlaceNewRound() {
    if (ButtonNewRound == nullptr) {
        return;
    }
    // Paired, it mirrors "Leave Playing" (placed for the window's shape by the
    // arrangement); alone, it takes the close button's centred place.
    Game::Vector2 place = mNewRoundPairedPosition;
    if (mNewRoundAlone && ButtonClose != nullptr) {
        place = ButtonClose->Owner().Position();
    } else if (ButtonEndGame != nullptr) {
        // Mirrors across the vertical centre line: with "Leave Playing" at (-120, -200), this
        // button goes to (120, -200).
        place = {-ButtonEndGame->Owner().Position().x, ButtonEndGame->Owner().Position().y};
    }
    ButtonNewRound->Owner().SetPosition(place);
}

void ScoreScreenHandler::InitButtonEvents() {
    if (ButtonEye != nullptr) {
        // The handlers capture the container's reference, not this, and look it up at each event.
        // The content is hidden while the pointer is on the eye and comes back when it leaves.
        const platform::ElementRef content = MainHiddebleContainer;
        ButtonEye->ActionOnPointerEnter = [content] {
            if (platform::Element* element = content.Get()) {
                element->SetActive(false);
            }
        };
        ButtonEye->ActionOnPointerExit = [content] {
            if (platform::Element* element = content.Get()) {
                element->SetActive(true);
            }
        };
    }
    if (ButtonNewRound != nullptr) {
        ButtonNewRound->ActionOnClick = [this] {
            OnChoice("ButtonNewRound Clicked", SCORE_BUTTON_EVENTS::NEW_ROUND);
        };
    }
    if (ButtonEndGame != nullptr) {
        ButtonEndGame->ActionOnClick = [this] {
            OnChoice("ButtonEndGame Clicked", SCORE_BUTTON_EVENTS::END_GAME);
        };
    }
    if (ButtonClose != nullptr) {
        // Passes no choice, so the board closes without raising the callback.
        ButtonClose->ActionOnClick = [this] { OnChoice("ButtonClose Clicked", std::nullopt); };
    }
}

void ScoreScreenHandler::OnChoice(const char* logLine, std::optional<SCORE_BUTTON_EVENTS> choice) {
    if (!IsOpened()) {
        // The second click of a double click, after the first closed the board:
        // its choice is made, and the screen on top now is another's to close.
        Game::MyLogger::LogWarning(this, std::string(logLine) + " while the board is closed: ignored");
        return;
    }
    Game::MyLogger::Log(this, logLine);
    // Taken before closing: the choice is raised once per showing, after the board is gone.
    const auto event = std::exchange(ActionButtonClickEvent, nullptr);
    // The board closes before the callback runs, so a callback that opens another screen does not
    // have that one closed instead.
    CloseScreen();
    // Works on the local copy, so a callback that fills the board again can store a new one
    // without upsetting this call.
    if (choice && event) {
        event(*choice);
    }
}

void ScoreScreenHandler::CloseScreen() {
    if (auto* screens = Game::Screen::ScreenController::Instance()) {
        screens->CloseScreen();
    }
}

}  // namespace Playing
