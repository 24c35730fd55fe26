#include "table/AutoPlayer.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "rules/RoundDataModel.h"
#include "table/PlayingController.h"

namespace Playing {

namespace {

// Everything the routines need is looked up again after each wait: the table
// may have moved on (or gone) meanwhile.
platform::Routine PlayTurn(platform::Application* app, platform::ElementRef table) {
    co_await platform::WaitSeconds(AutoPlayer::THINK_TIME);
    platform::Element* root = table.Get();
    auto* controller = root ? root->GetComponent<PlayingController>() : nullptr;
    if (controller == nullptr || !RoundDataModel::Instance().IsBottomTurn()) {
        co_return;
    }
    if (platform::Button* pass = controller->PassButton(); pass && pass->Owner().IsActiveInHierarchy()) {
        AutoPlayer::TapAt(*app, pass->Owner().WorldPosition());
        co_return;
    }
    UserPanelController* bottom = controller->mUserList(SeatIndex::BottomSeatIndex);
    if (bottom == nullptr) {
        co_return;
    }
    const std::optional<Card> choice = controller->ChoiceFor(SeatIndex::BottomSeatIndex);
    CardWidget* widget = choice ? controller->WidgetOf(*choice) : nullptr;
    if (widget == nullptr) {
        co_return;
    }
    const platform::ElementRef card = widget->Element().Ref();
    for (int tap = 0; tap < 2; ++tap) {
        if (tap == 1) {
            co_await platform::WaitSeconds(AutoPlayer::TAP_GAP);
        }
        platform::Element* element = card.Get();
        if (element == nullptr || !RoundDataModel::Instance().IsBottomTurn()) {
            co_return;
        }
        AutoPlayer::TapAt(*app, AutoPlayer::TouchPointOfCard(*element));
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
    mTable.Owner().StartRoutine(PlayTurn(&mApp, mTable.Owner().Ref()));
}

void AutoPlayer::OnScoreBoardOpened() {
    mTable.Owner().StartRoutine(ChooseOnScoreBoard(&mApp, mTable.Owner().Ref(), mGamesFinished));
}

}  // namespace Playing
