#include "rules/TableModel.h"

#include <algorithm>

#include "rules/HandOrder.h"
#include "rules/RobotCardLogic.h"
#include "rules/RoundPlayout.h"

namespace Playing {

namespace {

constexpr Card SEVEN_OF_HEARTS{CardSuit::HEART, 7};

std::optional<Card> CardAt(const std::vector<Card>& hand, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= hand.size()) {
        return std::nullopt;
    }
    return hand[static_cast<std::size_t>(position)];
}

}  // namespace

TableModel::TableModel() = default;

void TableModel::Deal(std::array<Hand, 4> hands, bool lastRound) {
    mHands = std::move(hands);
    mTable.ClearDataNewRound();
    mLaid = {};
    mLacks = {};
    mLastRound = lastRound;
    mTurnOpen = false;
    mPhase = TablePhase::OPENING;
    mSeatToAct = HolderOfSevenOfHearts().value_or(SeatIndex::BottomSeatIndex);
}

void TableModel::Clear() {
    for (auto& hand : mHands) {
        hand.clear();
    }
    mTable.ClearDataNewRound();
    mLaid = {};
    mLacks = {};
    mTurnOpen = false;
    mPhase = TablePhase::DEALING;
}

void TableModel::GiveTurnTo(SeatIndex seat) {
    mTurnSeat = seat;
    mTurnOpen = false;
}

void TableModel::OpenTurn() {
    mTurnOpen = true;
}

bool TableModel::MayAct(SeatIndex seat) const {
    return mTurnOpen && IsPlaying() && seat == mSeatToAct && seat == mTurnSeat;
}

std::optional<SeatIndex> TableModel::HolderOfSevenOfHearts() const {
    for (SeatIndex seat : ALL_SEATS) {
        if (RobotCardLogic::Get7thHeartCardFromList(HandOf(seat)) != -1) {
            return seat;
        }
    }
    return std::nullopt;
}

bool TableModel::Takes(const Card& card) const {
    for (const auto& [suit, pile] : mTable.map) {
        if (pile != nullptr && suit == card.Suit && pile->Takes(card.Rank)) {
            return true;
        }
    }
    return false;
}

CardSet TableModel::PlayableOf(SeatIndex seat) const {
    if (!IsPlaying()) {
        return {};
    }
    const CardSet hand = CardSet::Of(HandOf(seat));
    return hand & (IsOpening() ? CardSet::Of(SEVEN_OF_HEARTS) : RoundPlayout::EndsOf(mLaid));
}

SeatView TableModel::ViewOf(SeatIndex seat) const {
    SeatView view;
    view.seat = seat;
    view.hand = CardSet::Of(HandOf(seat));
    view.laid = mLaid;
    for (SeatIndex other : ALL_SEATS) {
        view.handSizes[Index(other)] = static_cast<int>(HandOf(other).size());
    }
    view.lacks = mLacks;
    return view;
}

std::optional<Card> TableModel::BestCard(SeatIndex seat) {
    Hand& hand = mHands[Index(seat)];
    return CardAt(hand, RobotCardLogic::GetBestCardToThrow(&mTable.map, hand));
}

std::optional<Card> TableModel::RobotChoice(SeatIndex seat) {
    if (IsOpening()) {
        const Hand& hand = HandOf(seat);
        return CardAt(hand, RobotCardLogic::Get7thHeartCardFromList(hand));
    }
    return BestCard(seat);
}

std::array<int, 4> TableModel::Points() const {
    std::array<int, 4> points{};
    for (SeatIndex seat : ALL_SEATS) {
        points[Index(seat)] = GetHandPoints(HandOf(seat));
    }
    return points;
}

MoveResult TableModel::Refuse(SeatIndex seat, MoveRefusal why) const {
    MoveResult result;
    result.seat = seat;
    result.refusal = why;
    result.next = mSeatToAct;
    return result;
}

MoveResult TableModel::Lay(SeatIndex seat, const Card& card) {
    if (!IsPlaying() || seat != mSeatToAct) {
        return Refuse(seat, MoveRefusal::NOT_YOUR_TURN);
    }
    Hand& hand = mHands[Index(seat)];
    const auto held = std::find(hand.begin(), hand.end(), card);
    if (held == hand.end()) {
        return Refuse(seat, MoveRefusal::NOT_IN_HAND);
    }
    if (IsOpening() ? !(card == SEVEN_OF_HEARTS)
                    : RobotCardLogic::IsMatchWithAnyCard(&mTable.map, card) == nullptr) {
        return Refuse(seat,
                      IsOpening() ? MoveRefusal::OPENING_NEEDS_SEVEN_OF_HEARTS : MoveRefusal::NOT_PLAYABLE);
    }
    MoveResult result;
    result.accepted = true;
    result.seat = seat;
    result.card = *held;
    result.type = CardsExtension::GetCardType(card.Rank);
    mTable.Pile(card.Suit).Record(result.type, *held);
    mLaid |= CardSet::Of(card);
    hand.erase(held);
    mTurnOpen = false;
    mPhase = TablePhase::TURN;
    if (hand.empty()) {
        mPhase = mLastRound ? TablePhase::GAME_OVER : TablePhase::ROUND_OVER;
        result.roundOver = true;
        result.gameOver = mLastRound;
        result.points = Points();
        result.next = seat;
        return result;
    }
    return Advance(result);
}

MoveResult TableModel::Pass(SeatIndex seat) {
    if (!IsPlaying() || seat != mSeatToAct) {
        return Refuse(seat, MoveRefusal::NOT_YOUR_TURN);
    }
    const Hand& hand = HandOf(seat);
    const bool canLay =
        IsOpening() ? RobotCardLogic::Get7thHeartCardFromList(hand) != -1
                    : std::any_of(hand.begin(), hand.end(), [this](const Card& c) { return Takes(c); });
    if (canLay) {
        return Refuse(seat, MoveRefusal::HAS_PLAYABLE_CARD);
    }
    // Everyone saw it: the seat holds none of the cards the table takes now.
    mLacks[Index(seat)] |= IsOpening() ? CardSet::Of(SEVEN_OF_HEARTS) : RoundPlayout::EndsOf(mLaid);
    mTurnOpen = false;
    MoveResult result;
    result.accepted = true;
    result.seat = seat;
    return Advance(result);
}

MoveResult TableModel::Advance(MoveResult result) {
    mSeatToAct = SeatIndexExtension::GetNextTurn(result.seat);
    result.next = mSeatToAct;
    return result;
}

}  // namespace Playing
