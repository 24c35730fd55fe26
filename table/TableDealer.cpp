/*
 * Brings cards onto the table, either by a new deal or from a saved round. A deal passes from
 * StartGame through a paced delay to DealCards, the gathering at the centre, DealOut and the
 * laying out of the hands, each stage started by the end of the one before, and ends with the
 * opening turn. Resume skips the gathering and sets the cards straight into place from the
 * restored model. In both paths the model is filled before the hands are laid out.
 */
#include "table/TableDealer.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "presentation/CardMotion.h"
#include "presentation/CardPositionHelper.h"
#include "presentation/GameServices.h"
#include "rules/CardGenerator.h"
#include "rules/RoundDataModel.h"
#include "settings/LocalDataPreferenceManager.h"
#include "table/CenterSingleBunchCardsController.h"
#include "table/HandHistoryRecorder.h"
#include "table/PlayingController.h"
#include "table/TableSaver.h"
#include "table/TableTurnFlow.h"
#include "table/TableUndo.h"
#include "timing/TimerHelper.h"

namespace Playing {

namespace {

using Prefs = Game::LocalDataPreferenceManager;

}  // namespace

TableDealer::TableDealer(PlayingController& table) : mTable(table) {}

void TableDealer::StartGame(float timeDelay) {
    Game::MyLogger::Log(&mTable, "StartGame");
    mTable.SetUsersData();
    if (mTable.UserPanels().size() != ALL_SEATS.size()) {
        return;  // no seats: the table does not start
    }
    mTable.Clock().Timers().CallAfterDelay(mTable.PaceOf().Paced(timeDelay), mTable.WhileAlive([this] {
        PlayingController::LogAnalyticsEvent({{"event", "Started"}});
        DealCards();
    }));
}

void TableDealer::DealCards() {
    Game::MyLogger::Log(&mTable, "DealCards");
    PlayingController::LogAnalyticsEvent({{"event", "Deal Cards"}});
    // Cards already in the deck are used again, so a later deal gathers and shuffles the same
    // widgets.
    if (mTable.Deck().Empty()) {
        Generate52Cards();
    }
    ResetCardPositionsOnStart([this] { DealOut(); });
}

void TableDealer::Generate52Cards() {
    platform::Element* container = mTable.CardsParentContainer();
    if (container == nullptr) {
        Game::MyLogger::LogError(&mTable, "No CardsParentContainer in the table layout");
        return;
    }
    platform::Application& app = mTable.Services().App();
    const Game::Vector2 deckPoint = mTable.Positions().GetCenterBaseCardPosition();
    for (const std::string& identifier : mTable.Services().CardArt().Catalogue().CardStringList) {
        platform::Element* element = app.Layouts().Instantiate(CardWidget::TEMPLATE, *container);
        // A card whose template cannot be made is left out, so the deck may end up with fewer
        // cards than the catalogue names.
        if (element == nullptr) {
            continue;
        }
        auto& card = element->AddComponent<CardWidget>(app.GetResources());
        card.SetDeckPoint(deckPoint);
        card.SetString(identifier);
        if (Prefs::GetBool(Prefs::KeyFourColorDeck, Prefs::default_FourColorDeck)) {
            card.UseFourColors(true);
        }
        mTable.Deck().Add(card);
        // Hidden until DealOut or PutRoundOnTable switches the whole deck on, so new cards do not
        // show while they gather.
        element->SetActive(false);
    }
}

// All moves start in the same pass with the same duration, and only the last card's move carries
// the action, so it runs once rather than once per card. An empty deck starts no move, and the
// action is then not called.
void TableDealer::ResetCardPositionsOnStart(std::function<void()> action) {
    const std::vector<CardWidget*>& cards = mTable.Deck().Cards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        Game::MyLogger::Log(&mTable,
                            [i] { return fmt::format("ResetCardPositionsOnStart=>{0} Started", i); });
        CardWidget* card = cards[i];
        card->ShowBackground();
        const bool last = i + 1 == cards.size();
        mTable.Owner().StartRoutine(MoveCardTo(
            mTable.Clock().Timers(), CardClaim::Take(card->Element().Ref()),
            {{0.0f, 0.0f}, CardWidget::FLOAT_CENTER_CARD_SCALE, platform::Rotation{}},
            mTable.PaceOf().Paced(PlayingController::GATHER_TIME), last ? action : std::function<void()>()));
    }
}

void TableDealer::DealOut() {
    CardDeck& deck = mTable.Deck();
    deck.Shuffle();
    Game::MyLogger::Log(&mTable, fmt::format("totalCards {0}", deck.Size()));
    for (CardWidget* card : deck.Cards()) {
        card->Element().SetActive(true);
    }
    // Taken after the shuffle, because without a stacked deal the hands are simply consecutive
    // slices of the deck's order.
    const std::array<TableModel::Hand, 4> hands = NextHands();
    mTable.Model().Deal(hands, mTable.Services().Round().IsGameEnd());
    // Undo steps from before the deal belong to the old hands, so they go before the round is
    // saved.
    mTable.Undo().Clear();
    mTable.Saver().SaveNow();
    std::array<std::vector<std::string>, 4> dealt;
    for (SeatIndex seat : ALL_SEATS) {
        const auto index = static_cast<std::size_t>(seat);
        mTable.mUserList(seat)->SetPointsOnView();
        for (const Card& card : hands[index]) {
            dealt[index].push_back(card.ToString());
        }
    }
    const auto& panels = mTable.UserPanels();
    Game::MyLogger::Log(&mTable, fmt::format("BottomCards=>{0}", panels[0].data->TotalCards()));
    Game::MyLogger::Log(&mTable, fmt::format("LeftCards=>{0}", panels[1].data->TotalCards()));
    Game::MyLogger::Log(&mTable, fmt::format("TopCards=>{0}", panels[2].data->TotalCards()));
    Game::MyLogger::Log(&mTable, fmt::format("RightCards=>{0}", panels[3].data->TotalCards()));
    mTable.Recorder().RecordDeal(mTable.Services().Round().GetCurrentRound(), dealt);
    // Each hand in the order dealt, above all cards before it.
    for (const TableModel::Hand& hand : hands) {
        for (CardWidget* card : deck.WidgetsOf(hand)) {
            card->Element().SetAsLastSibling();
        }
    }
    mTable.Owner().StartRoutine(LayOutHandsAfterDeal());
}

void TableDealer::Resume(TableModelState state) {
    Game::MyLogger::Log(&mTable, "Resume");
    mTable.SetUsersData();
    if (mTable.UserPanels().size() != ALL_SEATS.size()) {
        return;
    }
    // The state is moved into the delayed call, which runs after this method has returned and its
    // parameter is gone.
    mTable.Clock().Timers().CallAfterDelay(
        mTable.PaceOf().Paced(PlayingController::NEW_ROUND_DEAL_DELAY),
        mTable.WhileAlive([this, state = std::move(state)] { PutRoundOnTable(state); }));
}

// Order matters here: the cards must exist and the model hold the saved state before panels, hand
// slots and piles are asked for it, and the turn is announced last, on a finished table.
void TableDealer::PutRoundOnTable(const TableModelState& state) {
    if (mTable.Deck().Empty()) {
        Generate52Cards();
    }
    mTable.Model().Restore(state);
    mTable.Undo().Clear();
    for (CardWidget* card : mTable.Deck().Cards()) {
        card->Element().SetActive(true);
    }
    std::array<std::vector<std::string>, 4> hands;
    for (const UserDataPanel& seat : mTable.UserPanels()) {
        const bool bottom = seat.seatIndex == SeatIndex::BottomSeatIndex;
        seat.data->SetPointsOnView();
        const std::vector<CardWidget*> cards = seat.data->Cards();
        const std::vector<Game::Vector2> slots = mTable.TurnFlow().Hands().HandSlots(seat.seatIndex);
        // Stops at the shorter of the two lists, so a hand without slots is left unplaced rather
        // than read out of range.
        for (std::size_t i = 0; i < cards.size() && i < slots.size(); ++i) {
            bottom ? cards[i]->ShowFrontPanel() : cards[i]->ShowBackground();
            cards[i]->Element().SetAsLastSibling();
            PlaceCard(cards[i]->Element(),
                      {slots[i], bottom ? CardWidget::FLOAT_BOTTOM_SCALE : CardWidget::FLOAT_ROBOT_SCALE,
                       platform::Rotation{}});
        }
        for (const Card& card : mTable.Model().HandOf(seat.seatIndex)) {
            hands[static_cast<std::size_t>(seat.seatIndex)].push_back(card.ToString());
        }
    }
    mTable.Positions().HandleCenterBaseCardVisibilty(true);
    std::vector<std::pair<std::string, std::vector<std::string>>> piles;
    for (CardSuit suit : TABLE_SUIT_ORDER) {
        const SuitPileState<Card>& pile = mTable.Model().PileOf(suit);
        // Listed for the record as the seven, then the lower run, then the higher run; a suit with
        // nothing laid yet gives an empty list.
        std::vector<std::string> laid;
        if (pile.Center7Card) {
            laid.push_back(pile.Center7Card->ToString());
        }
        for (const Card& card : pile.LowerCards) {
            laid.push_back(card.ToString());
        }
        for (const Card& card : pile.HigherCards) {
            laid.push_back(card.ToString());
        }
        piles.emplace_back(CardsExtension::GetStringValue(suit), std::move(laid));
        if (CenterSingleBunchCardsController* controller = mTable.PileFor(suit)) {
            controller->PlaceAll();
        }
    }
    mTable.Recorder().RecordResume(mTable.Services().Round().GetCurrentRound(), hands, piles,
                                   mTable.Model().SeatToAct());
    // The saved seat goes on, where a fresh deal ends in MakeFirstCardTurn instead.
    mTable.TurnFlow().MsgTurnToSeat(mTable.Model().SeatToAct());
}

std::array<TableModel::Hand, 4> TableDealer::NextHands() {
    std::array<TableModel::Hand, 4> hands;
    if (auto& stacked = mTable.Services().Table().stackedDeal) {
        for (std::size_t seat = 0; seat < hands.size(); ++seat) {
            for (const std::string& identifier : (*stacked)[seat]) {
                hands[seat].push_back(Card::FromString(identifier));
            }
        }
        // Reset so that the stacked hands serve one deal only; the next one is cut from the
        // shuffled deck.
        stacked.reset();
        return hands;
    }
    const std::vector<CardWidget*>& cards = mTable.Deck().Cards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Thirteen cards to a hand by integer division: positions 0 to 12 give hand 0, 13 gives
        // hand 1, 51 gives hand 3. The cap at 3 keeps the index inside the array should the deck
        // hold more than 52, the extra cards going to the last hand.
        hands[std::min<std::size_t>(i / 13, 3)].push_back(cards[i]->Value());
    }
    return hands;
}

platform::Routine TableDealer::LayOutHandsAfterDeal() {
    TableTurnFlow& turns = mTable.TurnFlow();
    for (SeatIndex seat : {SeatIndex::LeftSeatIndex, SeatIndex::TopSeatIndex, SeatIndex::RightSeatIndex,
                           SeatIndex::BottomSeatIndex}) {
        platform::Routine layout = turns.Hands().HandLayout(seat, true);
        // HandLayout gives an invalid routine for a seat without a panel; the sequence then ends
        // and no opening turn is made.
        if (!layout.IsValid()) {
            co_return;
        }
        co_await layout;
    }
    Game::MyLogger::Log(&mTable, "On Bottom Rearrange Card Done.");
    mTable.Positions().HandleCenterBaseCardVisibilty(true);
    turns.MakeFirstCardTurn();
}

}  // namespace Playing
