#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/CardSet.h"
#include "rules/CenterBunchCardMap.h"
#include "rules/SeatIndex.h"
#include "rules/SeatView.h"

namespace Playing {

// Where a round stands. A table is DEALING until its hands are given, OPENING
// until the seven of hearts is down, then in TURN until a hand runs empty.
enum class TablePhase { DEALING, OPENING, TURN, ROUND_OVER, GAME_OVER };

// Why the model refused a move.
enum class MoveRefusal {
    NONE,
    NOT_YOUR_TURN,  // another seat is to act, or the round is not being played
    NOT_IN_HAND,    // the seat does not hold that card
    OPENING_NEEDS_SEVEN_OF_HEARTS,
    NOT_PLAYABLE,       // no pile takes the card now
    HAS_PLAYABLE_CARD,  // a seat may pass only when it has nothing to lay
};

// What one Lay or Pass did.
struct MoveResult {
    bool accepted = false;
    MoveRefusal refusal = MoveRefusal::NONE;
    SeatIndex seat = SeatIndex::BottomSeatIndex;
    std::optional<Card> card;                     // the card laid; none for a pass
    CardType type = CardType::SEVENTH_CARD;       // where on its pile the card went
    SeatIndex next = SeatIndex::BottomSeatIndex;  // the seat to act now (while the round goes on)
    bool roundOver = false;
    bool gameOver = false;        // the round that ended was the game's last
    std::array<int, 4> points{};  // by seat value, once the round is over
};

// Everything a table model holds, as plain values: a move can be taken back
// to it, and a game in progress saved and loaded again. The cards on the
// piles follow from the piles.
struct TableModelState {
    std::array<std::vector<Card>, 4> hands;  // by seat value, in the model's order
    std::array<SuitPileState<Card>, 4> piles{
        SuitPileState<Card>(TABLE_SUIT_ORDER[0]), SuitPileState<Card>(TABLE_SUIT_ORDER[1]),
        SuitPileState<Card>(TABLE_SUIT_ORDER[2]), SuitPileState<Card>(TABLE_SUIT_ORDER[3])};
    TablePhase phase = TablePhase::DEALING;
    SeatIndex seatToAct = SeatIndex::BottomSeatIndex;
    SeatIndex turnSeat = SeatIndex::BottomSeatIndex;
    bool turnOpen = false;
    bool lastRound = false;
    std::array<CardSet, 4> lacks{};  // by seat: the cards its passes showed it lacks
    int moves = 0;                   // the lays and passes of the round so far

    friend bool operator==(const TableModelState&, const TableModelState&) = default;

    // Why this cannot be a round being played (a card missing, twice or not
    // a card, a pile that breaks its run, a seat out of range, a round not
    // in play); none when it can. A state read from a file is checked so.
    std::optional<std::string> ProblemInPlay() const;
};

// The state of one round at the table, as plain values: the four hands, the
// four piles, the seat to act and the phase. The table controller asks it and
// animates its answers; nothing here knows a widget or a clock. Moves are
// checked against the acceptance rule, so the model can never reach a position
// the rules forbid.
class TableModel {
public:
    using Hand = std::vector<Card>;

    TableModel();
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    // Starts a round from the given hands (by seat value), kept in the order
    // given; the holder of the seven of hearts is to act. `lastRound` says
    // whether this round's end ends the game.
    void Deal(std::array<Hand, 4> hands, bool lastRound);
    // Back to an empty table before the next deal.
    void Clear();

    // What the model holds now, and back to it (the piles' card set and
    // everything else follow).
    TableModelState State() const;
    void Restore(const TableModelState& state);
    // The lays and passes accepted since the deal.
    int Moves() const { return mMoves; }

    MoveResult Lay(SeatIndex seat, const Card& card);
    MoveResult Pass(SeatIndex seat);

    // The turn as the table gives it out. The rules move the seat to act on
    // with every move; the table then tells that seat its turn (GiveTurnTo)
    // and opens it once the seat may move (the player's hand laid out and
    // lit). An accepted move closes the turn. The rules themselves do not ask:
    // Lay and Pass judge a move whatever the turn's state.
    void GiveTurnTo(SeatIndex seat);
    void OpenTurn();
    // The seat last told its turn (the bottom seat before any); it keeps its
    // value across rounds.
    SeatIndex TurnSeat() const { return mTurnSeat; }
    // Whether `seat` may move now: the round is played, it is the seat to
    // act, it was told its turn and the turn is open.
    bool MayAct(SeatIndex seat) const;

    // The card the robot rule lays for `seat` now: the seven of hearts on the
    // opening turn, else the best card; none when it must pass. Sorts the
    // seat's hand and draws from the process random source as the rule does.
    std::optional<Card> RobotChoice(SeatIndex seat);
    // The best card by the rule whatever the phase (a seat with nothing to lay
    // answers none). Sorts the hand and draws as the rule does.
    std::optional<Card> BestCard(SeatIndex seat);
    // Whether any pile takes the card now (the opening aside).
    bool Takes(const Card& card) const;
    // The seat's cards that may be laid now: at the opening only the seven of
    // hearts; none while the round is not being played.
    CardSet PlayableOf(SeatIndex seat) const;
    // What the seat can see of the round (its hand, the piles, the hand sizes,
    // what the passes showed), and nothing of the other hands.
    SeatView ViewOf(SeatIndex seat) const;

    TablePhase Phase() const { return mPhase; }
    bool IsOpening() const { return mPhase == TablePhase::OPENING; }
    bool IsPlaying() const { return mPhase == TablePhase::OPENING || mPhase == TablePhase::TURN; }
    SeatIndex SeatToAct() const { return mSeatToAct; }
    const Hand& HandOf(SeatIndex seat) const { return mHands[Index(seat)]; }
    const CenterBunchCardMap<Card>& Table() const { return mTable.map; }
    const SuitPileState<Card>& PileOf(CardSuit suit) const { return mTable.Pile(suit); }
    // Points left in each hand, by seat value.
    std::array<int, 4> Points() const;
    // The seat holding the seven of hearts, if any.
    std::optional<SeatIndex> HolderOfSevenOfHearts() const;

private:
    static std::size_t Index(SeatIndex seat) { return static_cast<std::size_t>(seat); }
    MoveResult Refuse(SeatIndex seat, MoveRefusal why) const;
    MoveResult Advance(MoveResult result);

    std::array<Hand, 4> mHands;
    StandardTable<Card> mTable;
    TablePhase mPhase = TablePhase::DEALING;
    SeatIndex mSeatToAct = SeatIndex::BottomSeatIndex;
    SeatIndex mTurnSeat = SeatIndex::BottomSeatIndex;
    bool mTurnOpen = false;
    bool mLastRound = false;
    CardSet mLaid;                  // every card on the piles
    std::array<CardSet, 4> mLacks;  // by seat: the cards the table took when it passed
    int mMoves = 0;
};

}  // namespace Playing
