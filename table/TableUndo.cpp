/*
 * Keeps a snapshot for each player turn that really waited for input, and goes back by restoring
 * the one before the current turn. A snapshot is taken when the turn message comes and joins the
 * list only once the player is let act. Undo puts the model, random state, robots and strip back
 * at once, then PutCardsBack moves the cards and sends the player's turn message, which takes the
 * snapshot anew.
 */
#include "table/TableUndo.h"

#include "common/core/RandomSource.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/CardMotion.h"
#include "presentation/GameServices.h"
#include "presentation/PlayingUserTurnIndicatorController.h"
#include "presentation/UserPanelController.h"
#include "rules/RoundDataModel.h"
#include "table/HandHistoryRecorder.h"
#include "table/PlayingController.h"
#include "table/TableSaver.h"
#include "table/TableStory.h"
#include "table/TableTurnFlow.h"

namespace Playing {

namespace {

// An unavailable button stays in its place, faded.
constexpr float UNAVAILABLE_OPACITY = 0.35f;

}  // namespace

TableUndo::TableUndo(PlayingController& table) : mTable(table) {}

TableUndo::Saved TableUndo::Capture() const {
    return {mTable.Model().State(), Game::RandomSource::StateText(), mTable.Players(),
            mTable.Story().Strip().Actions()};
}

void TableUndo::OnPlayerTurnMessage() {
    if (mTable.AutoPlay() != nullptr) {
        return;  // the autoplayer never takes back: nothing to keep
    }
    // Only a candidate so far: if the turn is auto-passed, it is never added to the list and the
    // next player turn overwrites it. Going back to such a turn would just pass it again.
    mTurnStart = Capture();
}

void TableUndo::OnPlayerWaits() {
    if (mTurnStart) {
        mWaitedTurns.push_back(std::move(*mTurnStart));
        mTurnStart.reset();
    }
    Refresh();
}

void TableUndo::Clear() {
    mTurnStart.reset();
    mWaitedTurns.clear();
    Refresh();
}

bool TableUndo::CanUndo() const {
    // Two entries are needed because the last is the turn now and the one before it is the target.
    // On the player's first waiting turn the size is 1, so there is nothing to take back.
    return mTable.AutoPlay() == nullptr && mWaitedTurns.size() >= 2 && !mTable.Clock().IsPaused() &&
           mTable.Model().MayAct(SeatIndex::BottomSeatIndex);
}

void TableUndo::Refresh() {
    platform::Button* button = mTable.UndoButton();
    if (button == nullptr) {
        return;
    }
    button->Owner().SetActive(mTable.AutoPlay() == nullptr);
    const bool can = CanUndo();
    button->SetInteractable(can);
    button->Owner().SetOpacity(can ? 1.0f : UNAVAILABLE_OPACITY);
}

bool TableUndo::Undo() {
    if (!CanUndo()) {
        return false;
    }
    const int movesBefore = mTable.Model().Moves();
    // With turns A, B and C kept, C is dropped and B taken out, leaving A. Replaying B adds it
    // again through OnPlayerWaits, so the list becomes A, B and not A, B, B.
    mWaitedTurns.pop_back();  // the turn now, which is played again below
    Saved target = std::move(mWaitedTurns.back());
    mWaitedTurns.pop_back();

    mTable.Model().Restore(target.model);
    Game::RandomSource::RestoreState(target.random);
    mTable.RestorePlayers(std::move(target.players));
    // The strip is copied here, not moved like the players, because ShowMarks still reads it
    // below.
    mTable.Story().RestoreActions(target.strip);
    // The history gets the number of moves undone: a count of 9 before and 5 after the restore
    // records 4.
    mTable.Recorder().RecordUndo(mTable.Services().Round().GetCurrentRound(),
                                 movesBefore - mTable.Model().Moves());
    PlayingController::LogAnalyticsEvent({{"event", "UNDO"}});
    // Takes away a pass button left from the abandoned turn; the replayed turn decides again
    // whether to show it.
    mTable.TurnFlow().HandleButtonPass(false, false);
    if (mTable.TurnIndicator() != nullptr) {
        mTable.TurnIndicator()->Hide();
    }
    ShowMarks(target.strip);
    // Saves over the stored game, which would otherwise still hold the moves just taken back.
    mTable.Saver().SaveNow();
    Refresh();
    mTable.Owner().StartRoutine(PutCardsBack());
    return true;
}

void TableUndo::ShowMarks(const std::vector<LastActionStrip::Action>& strip) {
    for (const auto& panel : mTable.UserPanels()) {
        // Clears every panel first, so a seat that had not acted at the restored point shows no
        // mark.
        panel.data->ClearLastAction();
        panel.data->SetPointsOnView();
    }
    for (const LastActionStrip::Action& action : strip) {
        UserPanelController* panel = mTable.mUserList(action.seat);
        if (panel == nullptr) {
            continue;
        }
        if (action.card) {
            panel->MarkLastPlay(mTable.WidgetOf(*action.card));
        } else {
            panel->MarkPassed();
        }
    }
}

platform::Routine TableUndo::PutCardsBack() {
    const float duration = mTable.PaceOf().Paced(PUT_BACK_TIME);
    struct Target {
        // Held as a reference that can be checked, since an element may go away while the routine
        // waits; Get is tested before the final placing.
        platform::ElementRef card;
        CardPose pose;
    };
    std::vector<Target> targets;
    for (const UserDataPanel& seat : mTable.UserPanels()) {
        const bool bottom = seat.seatIndex == SeatIndex::BottomSeatIndex;
        const std::vector<CardWidget*> cards = seat.data->Cards();
        const std::vector<Game::Vector2> slots = mTable.TurnFlow().Hands().HandSlots(seat.seatIndex);
        for (std::size_t i = 0; i < cards.size() && i < slots.size(); ++i) {
            CardWidget* card = cards[i];
            card->ClearColorFilter();
            bottom ? card->ShowFrontPanel() : card->ShowBackground();
            card->Element().SetAsLastSibling();  // a hand is drawn in its order
            targets.push_back(
                {card->Element().Ref(),
                 {slots[i], bottom ? CardWidget::FLOAT_BOTTOM_SCALE : CardWidget::FLOAT_ROBOT_SCALE,
                  platform::Rotation{}}});
        }
    }
    if (targets.empty()) {
        co_return;
    }
    // All moves but the last run as routines of their own, and only the last is awaited; they
    // share one duration, so the hands move together.
    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
        mTable.Owner().StartRoutine(
            MoveCardTo(mTable.Clock().Timers(), CardClaim::Take(targets[i].card), targets[i].pose, duration));
    }
    platform::Routine last = MoveCardTo(mTable.Clock().Timers(), CardClaim::Take(targets.back().card),
                                        targets.back().pose, duration);
    co_await last;
    // Every card where its move ends, whichever move's last frame came first:
    // the player's hand is laid out again from here.
    for (const Target& target : targets) {
        if (platform::Element* card = target.card.Get()) {
            PlaceCard(*card, target.pose);
        }
    }
    // Sent only after the cards are placed, because the turn starts by laying out the player's
    // hand from where its cards are.
    mTable.TurnFlow().MsgTurnToSeat(SeatIndex::BottomSeatIndex);
}

}  // namespace Playing
