/*
 * Runs one round: it deals, checks and records each lay or pass, and says who moves next. Two
 * seats are tracked. mSeatToAct is the rule's and moves on as soon as a move is accepted;
 * mTurnSeat is the one shown the turn and changes through GiveTurnTo. After a move the turn is
 * closed, so the caller gives it to the next seat and then opens it before MayAct answers yes. The
 * laid cards are kept twice, as piles in laying order and as the set mLaid, and both must change
 * together.
 */
#include "rules/TableModel.h"

#include <algorithm>

#include "rules/HandOrder.h"
#include "rules/RobotCardLogic.h"
#include "rules/RoundPlayout.h"

namespace Playing {

namespace {

constexpr Card SEVEN_OF_HEARTS{CardSuit::HEART, 7};

// Turns a position from the robot rule into a card. The rule's "none" is -1, so the sign is tested
// before the cast, which would make it a huge index.
std::optional<Card> CardAt(const std::vector<Card>& hand, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= hand.size()) {
        return std::nullopt;
    }
    return hand[static_cast<std::size_t>(position)];
}

}  // namespace

TableModel::TableModel() = default;

// Starts a round with the holder of the seven of hearts to act, or Bottom when no hand has it.
// mTurnSeat keeps its old value and the turn stays closed until GiveTurnTo and OpenTurn are
// called.
void TableModel::Deal(std::array<Hand, 4> hands, bool lastRound) {
    mHands = std::move(hands);
    mTable.ClearDataNewRound();
    mLaid = {};
    mLacks = {};
    mLastRound = lastRound;
    mTurnOpen = false;
    mMoves = 0;
    mPhase = TablePhase::OPENING;
    mSeatToAct = HolderOfSevenOfHearts().value_or(SeatIndex::BottomSeatIndex);
}

// Empties the table back to the dealing phase. The seat to act, the turn seat and the last-round
// flag keep their values; Deal sets the first and the last of them anew.
void TableModel::Clear() {
    for (auto& hand : mHands) {
        hand.clear();
    }
    mTable.ClearDataNewRound();
    mLaid = {};
    mLacks = {};
    mTurnOpen = false;
    mMoves = 0;
    mPhase = TablePhase::DEALING;
}

TableModelState TableModel::State() const {
    TableModelState state;
    state.hands = mHands;
    // Piles are saved by their position in TABLE_SUIT_ORDER, and Restore reads them back by the
    // same order.
    for (std::size_t i = 0; i < state.piles.size(); ++i) {
        state.piles[i] = mTable.Pile(TABLE_SUIT_ORDER[i]);
    }
    state.phase = mPhase;
    state.seatToAct = mSeatToAct;
    state.turnSeat = mTurnSeat;
    state.turnOpen = mTurnOpen;
    state.lastRound = mLastRound;
    state.lacks = mLacks;
    state.moves = mMoves;
    return state;
}

// Takes the state as it is, without checking it; ProblemInPlay is the check for a state of a round
// in play. mLaid is not part of the state, so it is rebuilt here from the piles.
void TableModel::Restore(const TableModelState& state) {
    mHands = state.hands;
    mLaid = {};
    for (std::size_t i = 0; i < state.piles.size(); ++i) {
        SuitPileState<Card>& pile = mTable.Pile(TABLE_SUIT_ORDER[i]);
        pile = state.piles[i];  // in place: the map and the table's pile views point here
        if (pile.Center7Card) {
            mLaid |= CardSet::Of(*pile.Center7Card);
        }
        mLaid |= CardSet::Of(pile.LowerCards) | CardSet::Of(pile.HigherCards);
    }
    mPhase = state.phase;
    mSeatToAct = state.seatToAct;
    mTurnSeat = state.turnSeat;
    mTurnOpen = state.turnOpen;
    mLastRound = state.lastRound;
    mLacks = state.lacks;
    mMoves = state.moves;
}

namespace {

bool IsSeat(SeatIndex seat) {
    return static_cast<int>(seat) >= 0 && static_cast<int>(seat) < 4;
}

bool IsDeckCard(const Card& card) {
    return static_cast<int>(card.Suit) >= 0 && static_cast<int>(card.Suit) < 4 && card.Rank >= 1 &&
           card.Rank <= 13;
}

// Why the pile is not a seven with its two runs growing outward from it.
std::optional<std::string> PileProblem(const SuitPileState<Card>& pile, CardSuit suit) {
    const std::string name = "the " + CardsExtension::GetStringValue(suit) + " pile";
    if (pile.TypeOfCard != suit) {
        return name + " is another suit's";
    }
    if (!pile.Center7Card) {
        return pile.LowerCards.empty() && pile.HigherCards.empty()
                   ? std::nullopt
                   : std::optional<std::string>(name + " has cards without its seven");
    }
    if (!(*pile.Center7Card == Card{suit, 7})) {
        return name + " starts with " + pile.Center7Card->ToString();
    }
    for (std::size_t i = 0; i < pile.LowerCards.size(); ++i) {
        // The index fixes the rank: entry 0 must be the 6 and entry 2 the 4, so a gap, a wrong
        // suit or a wrong order shows at the first card out of place.
        if (!(pile.LowerCards[i] == Card{suit, 6 - static_cast<int>(i)})) {
            return name + " breaks its lower run at " + pile.LowerCards[i].ToString();
        }
    }
    for (std::size_t i = 0; i < pile.HigherCards.size(); ++i) {
        if (!(pile.HigherCards[i] == Card{suit, 8 + static_cast<int>(i)})) {
            return name + " breaks its higher run at " + pile.HigherCards[i].ToString();
        }
    }
    return std::nullopt;
}

}  // namespace

// Returns the first reason why this state cannot be a round in progress, or none. The cards of
// hands and piles go through one shared set, so a card that is both held and laid is found as a
// duplicate.
std::optional<std::string> TableModelState::ProblemInPlay() const {
    if (phase != TablePhase::OPENING && phase != TablePhase::TURN) {
        return std::string("the round is not being played");
    }
    if (!IsSeat(seatToAct) || !IsSeat(turnSeat)) {
        return std::string("a seat out of range");
    }
    if (moves < 0) {
        return std::string("a negative count of moves");
    }
    CardSet seen;
    const auto count = [&seen](const Card& card) -> std::optional<std::string> {
        // Must come before the set is asked, because a CardSet derives a bit position from the
        // suit and rank.
        if (!IsDeckCard(card)) {
            return "not a card: suit " + std::to_string(static_cast<int>(card.Suit)) + " rank " +
                   std::to_string(card.Rank);
        }
        if (seen.Contains(card)) {
            return card.ToString() + " twice";
        }
        seen |= CardSet::Of(card);
        return std::nullopt;
    };
    for (const auto& hand : hands) {
        // Lay ends the round the moment a hand runs out, so a round still in play has four hands
        // with cards.
        if (hand.empty()) {
            return std::string("an empty hand in a round being played");
        }
        for (const Card& card : hand) {
            if (auto problem = count(card)) {
                return problem;
            }
        }
    }
    for (std::size_t i = 0; i < piles.size(); ++i) {
        if (auto problem = PileProblem(piles[i], TABLE_SUIT_ORDER[i])) {
            return problem;
        }
        const SuitPileState<Card>& pile = piles[i];
        std::vector<Card> laid = pile.LowerCards;
        laid.insert(laid.end(), pile.HigherCards.begin(), pile.HigherCards.end());
        if (pile.Center7Card) {
            laid.push_back(*pile.Center7Card);
        }
        for (const Card& card : laid) {
            if (auto problem = count(card)) {
                return problem;
            }
        }
    }
    // Every card counted is a real one and none came twice, so 52 of them are exactly the full
    // deck.
    if (seen.Count() != 52) {
        return std::to_string(52 - seen.Count()) + " cards missing";
    }
    const bool heartsOpen = std::any_of(piles.begin(), piles.end(), [](const SuitPileState<Card>& pile) {
        return pile.TypeOfCard == CardSuit::HEART && pile.Center7Card.has_value();
    });
    // The two must differ: hearts are closed during the opening and open in every later turn.
    // Equal values mean one of the two contradictions named below.
    if ((phase == TablePhase::OPENING) == heartsOpen) {
        return std::string(heartsOpen ? "the opening with the seven of hearts down"
                                      : "a turn before the seven of hearts is down");
    }
    return std::nullopt;
}

// Closes the turn as well, so OpenTurn has to come after this call, not before it.
void TableModel::GiveTurnTo(SeatIndex seat) {
    mTurnSeat = seat;
    mTurnOpen = false;
}

void TableModel::OpenTurn() {
    mTurnOpen = true;
}

// Both seats must agree. Between an accepted move and the next GiveTurnTo they normally differ,
// and nobody may act.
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
    // The opening is handled apart because EndsOf with nothing laid would offer all four sevens.
    return hand & (IsOpening() ? CardSet::Of(SEVEN_OF_HEARTS) : RoundPlayout::EndsOf(mLaid));
}

SeatView TableModel::ViewOf(SeatIndex seat) const {
    SeatView view;
    view.seat = seat;
    view.hand = CardSet::Of(HandOf(seat));
    view.laid = mLaid;
    for (SeatIndex other : ALL_SEATS) {
        // Of the other hands only the size is passed on, so a robot working from the view cannot
        // see their cards.
        view.handSizes[Index(other)] = static_cast<int>(HandOf(other).size());
    }
    view.lacks = mLacks;
    return view;
}

// Not const, since the rule sorts the hand in place. The position it returns counts in the sorted
// order, and CardAt sees that order because it takes the same hand by reference.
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

// Changes nothing in the model; next names the seat that is still to act.
MoveResult TableModel::Refuse(SeatIndex seat, MoveRefusal why) const {
    MoveResult result;
    result.seat = seat;
    result.refusal = why;
    result.next = mSeatToAct;
    return result;
}

// Makes all its checks before the first change, so a refused card leaves the round as it was. It
// goes by mSeatToAct and does not ask whether the turn is open, which is MayAct's question.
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
    // The card is copied to the result and the pile before the erase below, which invalidates
    // held.
    result.card = *held;
    result.type = CardsExtension::GetCardType(card.Rank);
    mTable.Pile(card.Suit).Record(result.type, *held);
    mLaid |= CardSet::Of(card);
    hand.erase(held);
    ++mMoves;
    mTurnOpen = false;
    // The first card accepted is the seven of hearts, and this ends the opening; for later cards
    // the phase is already TURN.
    mPhase = TablePhase::TURN;
    // The seat to act does not move on here: next names the seat that went out. Its own points
    // come from an empty hand, the others' from the cards they still hold.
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

// Accepts a pass only from a seat with nothing to lay, and notes what that reveals. If only the
// seven of hearts is down, a pass shows that the seat lacks the 6 and 8 of hearts and the other
// three sevens. These notes add up over the round and stay true, because a hand only shrinks until
// the next deal.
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
    ++mMoves;
    MoveResult result;
    result.accepted = true;
    result.seat = seat;
    return Advance(result);
}

// Moves the rule's seat on from the one that just moved, so Right is followed by Bottom. mTurnSeat
// is left alone; the caller hands the turn over using next.
MoveResult TableModel::Advance(MoveResult result) {
    mSeatToAct = SeatIndexExtension::GetNextTurn(result.seat);
    result.next = mSeatToAct;
    return result;
}

}  // namespace Playing
