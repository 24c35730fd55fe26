#include "table/AutoPlayer.h"

#include "platform/Application.h"
#include "platform/Widgets.h"
#include "table/PlayingController.h"
#include "timing/TimerHelper.h"

namespace Playing {

namespace {

// Everything the routines need is looked up again after each wait: the table
// may have moved on (or gone) meanwhile.

PlayingController* TableOf(const platform::ElementRef& table) {
    platform::Element* root = table.Get();
    return root ? root->GetComponent<PlayingController>() : nullptr;
}

// The player may act at that table now (its model says so).
bool PlayerMayAct(const platform::ElementRef& table) {
    const PlayingController* controller = TableOf(table);
    return controller != nullptr && controller->Model().MayAct(SeatIndex::BottomSeatIndex);
}

// Two taps on a card of the bottom hand, a short gap apart, while the turn lasts.
platform::Routine DoubleTap(platform::Application* app, platform::ElementRef table, platform::ElementRef card,
                            Game::TimerHelper timers) {
    for (int tap = 0; tap < 2; ++tap) {
        if (tap == 1) {
            platform::RoutineWaitAwaiter gap = timers.WaitFor(AutoPlayer::TAP_GAP);
            co_await gap;
        }
        platform::Element* element = card.Get();
        if (element == nullptr || !PlayerMayAct(table)) {
            co_return;
        }
        AutoPlayer::TapAt(*app, AutoPlayer::TouchPointOfCard(*element));
    }
}

// The player's move: a moment's thought, then the pass button or a double tap
// on the chosen card. The waits count on the table's time, so nothing is
// tapped while a dialog covers the table (the tap would land on the dialog);
// and a move that did not take (a cover came between the two taps, which
// then are no double tap) is made again: the turn never waits for ever.
platform::Routine PlayTurn(platform::Application* app, platform::ElementRef table, Game::TimerHelper timers) {
    while (true) {
        platform::RoutineWaitAwaiter think = timers.WaitFor(AutoPlayer::THINK_TIME);
        co_await think;
        PlayingController* controller = TableOf(table);
        if (controller == nullptr || !PlayerMayAct(table)) {
            co_return;
        }
        if (platform::Button* pass = controller->PassButton(); pass && pass->Owner().IsActiveInHierarchy()) {
            AutoPlayer::TapAt(*app, pass->Owner().WorldPosition());
        } else {
            const std::optional<Card> choice = controller->mUserList(SeatIndex::BottomSeatIndex) != nullptr
                                                   ? controller->ChoiceFor(SeatIndex::BottomSeatIndex)
                                                   : std::nullopt;
            CardWidget* widget = choice ? controller->WidgetOf(*choice) : nullptr;
            if (widget == nullptr) {
                co_return;
            }
            platform::Routine taps = DoubleTap(app, table, widget->Element().Ref(), timers);
            co_await taps;
        }
        if (!PlayerMayAct(table)) {
            co_return;  // the move took
        }
    }
}

platform::Routine ChooseOnScoreBoard(platform::Application* app, platform::ElementRef table,
                                     std::function<int()> gamesFinished) {
    co_await platform::WaitSeconds(AutoPlayer::THINK_TIME);
    if (table.Get() == nullptr) {
        co_return;
    }
    // "Leave Playing" shows only at a game's end.
    platform::Element* leave = app->FindElement("ButtonEndGame");
    const bool gameOver = leave != nullptr && leave->IsActiveInHierarchy();
    const bool goHome = gameOver && gamesFinished && gamesFinished() % AutoPlayer::LEAVE_EVERY_GAMES == 0;
    platform::Element* button = goHome ? leave : app->FindElement("ButtonNewRound");
    if (button != nullptr && button->IsActiveInHierarchy()) {
        AutoPlayer::TapAt(*app, button->WorldPosition());
    }
}

}  // namespace

Game::Vector2 AutoPlayer::TouchPointOfCard(const platform::Element& card) {
    const float halfWidth = static_cast<float>(CardWidget::CardWidth) * 0.5f * card.Scale();
    return card.WorldPosition() + Game::Vector2{-halfWidth + 12.0f, 0.0f};
}

void AutoPlayer::CloseAdvertisement(platform::Application& app, const platform::Element& closeButton) {
    TapAt(app, closeButton.WorldPosition());
}

void AutoPlayer::TapAt(platform::Application& app, Game::Vector2 point) {
    const double now = app.GetClock().FrameTime();
    app.Pointer().PointerDown(point, now);
    app.Pointer().PointerUp(point, now);
}

void AutoPlayer::OnBottomTurn() {
    mTable.Owner().StartRoutine(PlayTurn(&mApp, mTable.Owner().Ref(), mTable.Clock().Timers()));
}

void AutoPlayer::OnScoreBoardOpened() {
    mTable.Owner().StartRoutine(ChooseOnScoreBoard(&mApp, mTable.Owner().Ref(), mGamesFinished));
}

}  // namespace Playing
