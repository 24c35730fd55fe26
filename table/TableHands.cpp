/*
 * Lays out the hands: it works out the slots for a seat, then has that seat's panel move its cards
 * to them. The same layout comes in two forms, as a call with an action to pass on and as a
 * routine the caller can await. For the bottom seat there is also a layout that lifts the hint
 * cards, and ApplyShowHints switches between it and the plain one in the middle of a turn.
 */
#include "table/TableHands.h"

#include "common/core/MyLogger.h"
#include "presentation/CardPositionHelper.h"
#include "presentation/GameServices.h"
#include "rules/RobotCardLogic.h"
#include "settings/ColorManger.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"
#include "table/PlayingController.h"

namespace Playing {

using Prefs = Game::LocalDataPreferenceManager;

TableHands::TableHands(PlayingController& table) : mTable(table) {}

bool TableHands::HintsSwitchedOn() {
    return Prefs::GetBool(Prefs::KeyShowHints, Prefs::default_ShowHints);
}

// The slots are for the number of cards held at the moment of the call, so they must be asked for
// again after a card leaves the hand. A seat without a panel gets none.
std::vector<Game::Vector2> TableHands::HandSlots(SeatIndex seat) const {
    UserPanelController* panel = mTable.mUserList(seat);
    if (panel == nullptr) {
        return {};
    }
    if (seat == SeatIndex::BottomSeatIndex) {
        return mTable.Positions().GetBottomUserCardsPosition(mTable.CardSize(), mTable.MarkerOf(seat),
                                                             panel->TotalCards());
    }
    return mTable.Positions().GetRobotUserCardPositions(mTable.MarkerOf(seat), mTable.RobotCardSize(),
                                                        panel->TotalCards());
}

void TableHands::LogHandLayout(SeatIndex seat, bool firstTime) {
    if (seat == SeatIndex::BottomSeatIndex) {
        Game::MyLogger::Log(&mTable, "RearrangeBottomUserCards");
    } else {
        Game::MyLogger::Log(
            &mTable, [seat] { return "RearrangeRobotCards => seat" + SeatIndexExtension::GetName(seat); });
    }
    // The dealing sound belongs to the first layout of a hand and is left out when there is no
    // panel to lay out.
    if (firstTime && mTable.mUserList(seat) != nullptr) {
        mTable.Services().Sounds().PlaySound(Game::Sounds::ESound::CardDistribute, 2);
    }
}

void TableHands::RearrangeBottomUserCards(bool IsFirstTime, std::function<void()> action) {
    LogHandLayout(SeatIndex::BottomSeatIndex, IsFirstTime);
    // Without a panel the action is dropped, not called, so a caller must not count on it.
    if (UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex)) {
        bottom->RearrangeCards(HandSlots(SeatIndex::BottomSeatIndex), std::move(action), IsFirstTime);
    }
}

void TableHands::RearrangeRobotCards(SeatIndex seat, std::function<void()> action, bool newIsFirstTime) {
    LogHandLayout(seat, newIsFirstTime);
    if (UserPanelController* panel = mTable.mUserList(seat)) {
        panel->RearrangeCards(HandSlots(seat), std::move(action), newIsFirstTime);
    }
}

platform::Routine TableHands::HandLayout(SeatIndex seat, bool firstTime) {
    LogHandLayout(seat, firstTime);
    UserPanelController* panel = mTable.mUserList(seat);
    // A missing panel gives an invalid routine, which the caller has to check before awaiting, as
    // LayOutHandsAfterDeal does.
    return panel != nullptr ? panel->Rearrange(HandSlots(seat), firstTime) : platform::Routine();
}

void TableHands::RearrangeBottomUserHintCards(std::function<void()> action) {
    Game::MyLogger::Log(&mTable, "RearrangeBottomUserHintCards");
    if (UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex)) {
        bottom->RearrangeHintCards(HandSlots(SeatIndex::BottomSeatIndex), mTable.Model().Table(),
                                   std::move(action), false);
    }
}

platform::Routine TableHands::BottomHintLift() {
    Game::MyLogger::Log(&mTable, "RearrangeBottomUserHintCards");
    UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex);
    return bottom != nullptr
               ? bottom->LiftHints(HandSlots(SeatIndex::BottomSeatIndex), mTable.Model().Table(), false)
               : platform::Routine();
}

void TableHands::ApplyShowHints(bool show) {
    UserPanelController* bottom = mTable.mUserList(SeatIndex::BottomSeatIndex);
    // Until the player's turn has come, the turn itself reads the switch.
    if (bottom == nullptr || !mTable.Model().IsPlaying() ||
        mTable.Model().SeatToAct() != SeatIndex::BottomSeatIndex ||
        mTable.Model().TurnSeat() != SeatIndex::BottomSeatIndex) {
        return;
    }
    // The tint changes now, even under the menu; the lift (or its undoing)
    // moves on the table's time, so it plays once the menu is closed.
    const std::vector<CardWidget*> hand = bottom->Cards();
    // Clearing first serves both directions: switching off leaves no tint, and switching on starts
    // from an untinted hand, so an old hint cannot linger.
    for (CardWidget* card : hand) {
        card->ClearColorFilter();
    }
    if (!show) {
        RearrangeBottomUserCards(false, {});
        return;
    }
    // The results are positions in the vector passed in, so the same hand is indexed here instead
    // of asking the panel again.
    for (int index : RobotCardLogic::GetHintCards(hand, &mTable.Model().Table())) {
        hand[static_cast<std::size_t>(index)]->SetColorFilter(Game::ColorManger::CardHintYellow);
    }
    RearrangeBottomUserHintCards({});
}

// The stored switch alone is not enough; the bottom seat must also be allowed to act.
bool TableHands::HintsShown() const {
    return mTable.Model().MayAct(SeatIndex::BottomSeatIndex) && HintsSwitchedOn();
}

}  // namespace Playing
