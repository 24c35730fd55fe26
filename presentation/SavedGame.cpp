/*
 * Turns a game in progress into JSON text and reads it back, refusing text that breaks its rules.
 * ToJson builds the document, with TableJson and CardsJson for the cards. Parse walks the same
 * members through small typed readers (Member, IntOf, CardOf, TableOf), which throw Unfit at the
 * first mismatch. Parse catches that and hands its text back as the problem. Once the values are
 * read, it checks that the round, the scores and the table agree with each other.
 */
#include "presentation/SavedGame.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Playing {

namespace {

using Json = nlohmann::ordered_json;

// Shared by writer and reader, so a changed spelling also makes earlier files unreadable.
constexpr std::array<const char*, 2> PHASE_NAMES = {"OPENING", "TURN"};

// A reading that does not fit: its text says where.
struct Unfit : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Json CardsJson(const std::vector<Card>& cards) {
    Json list = Json::array();
    for (const Card& card : cards) {
        list.push_back(card.ToString());
    }
    return list;
}

Json TableJson(const TableModelState& table) {
    Json hands = Json::array();
    for (const auto& hand : table.hands) {
        hands.push_back(CardsJson(hand));
    }
    Json piles = Json::array();
    for (const auto& pile : table.piles) {
        // Both arms are wrapped in Json because the conditional needs a single type. A pile
        // without its seven is written as null, which TableOf reads back as no card.
        piles.push_back({{"seven", pile.Center7Card ? Json(pile.Center7Card->ToString()) : Json(nullptr)},
                         {"lower", CardsJson(pile.LowerCards)},
                         {"higher", CardsJson(pile.HigherCards)}});
    }
    Json lacks = Json::array();
    for (const CardSet& lack : table.lacks) {
        lacks.push_back(CardsJson(lack.Cards()));
    }
    return {{"hands", hands},
            {"piles", piles},
            {"phase", table.phase == TablePhase::OPENING ? PHASE_NAMES[0] : PHASE_NAMES[1]},
            {"seatToAct", static_cast<int>(table.seatToAct)},
            {"turnSeat", static_cast<int>(table.turnSeat)},
            {"turnOpen", table.turnOpen},
            {"lastRound", table.lastRound},
            {"lacks", lacks},
            {"moves", table.moves}};
}

// The reference returned points into the object passed in, so the document must outlive it.
// Checking first gives a message that names the member.
const Json& Member(const Json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) {
        throw Unfit(std::string("no \"") + name + "\"");
    }
    return object.at(name);
}

int IntOf(const Json& value, const char* what) {
    // A number written as 2.0 is a floating-point value to the library and is refused here.
    if (!value.is_number_integer()) {
        throw Unfit(std::string(what) + " is not a whole number");
    }
    const auto number = value.get<std::int64_t>();
    // The range is tested on the 64-bit value, before narrowing: 4294967297 would otherwise turn
    // into 1 in a 32-bit int.
    if (number < -1000000 || number > 1000000) {
        throw Unfit(std::string(what) + " is out of range");
    }
    return static_cast<int>(number);
}

bool BoolOf(const Json& value, const char* what) {
    if (!value.is_boolean()) {
        throw Unfit(std::string(what) + " is not true or false");
    }
    return value.get<bool>();
}

Card CardOf(const Json& value) {
    if (!value.is_string()) {
        throw Unfit("a card that is not text");
    }
    const std::string text = value.get<std::string>();
    try {
        const Card card = Card::FromString(text);
        // Writing the card back must give the same text, so a spelling that FromString accepts but
        // ToString would not produce is refused. This Unfit is a runtime_error, so the
        // invalid_argument handler below does not catch it.
        if (card.ToString() != text) {
            throw Unfit("not a card: " + text);
        }
        return card;
    } catch (const std::invalid_argument&) {
        throw Unfit("not a card: " + text);
    }
}

std::vector<Card> CardsOf(const Json& value) {
    if (!value.is_array()) {
        throw Unfit("a list of cards that is not a list");
    }
    std::vector<Card> cards;
    for (const Json& card : value) {
        cards.push_back(CardOf(card));
    }
    return cards;
}

// Callers index the result from 0 to N - 1 without further checks, which this size test makes
// valid.
template <std::size_t N>
const Json& ArrayOf(const Json& value, const char* what) {
    if (!value.is_array() || value.size() != N) {
        throw Unfit(std::string(what) + " is not " + std::to_string(N) + " entries");
    }
    return value;
}

SeatIndex SeatOf(const Json& value, const char* what) {
    const int seat = IntOf(value, what);
    if (seat < 0 || seat > 3) {
        throw Unfit(std::string(what) + " is not a seat");
    }
    return static_cast<SeatIndex>(seat);
}

TableModelState TableOf(const Json& table) {
    TableModelState state;
    const Json& hands = ArrayOf<4>(Member(table, "hands"), "the hands");
    for (std::size_t i = 0; i < 4; ++i) {
        state.hands[i] = CardsOf(hands[i]);
    }
    const Json& piles = ArrayOf<4>(Member(table, "piles"), "the piles");
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& seven = Member(piles[i], "seven");
        if (!seven.is_null()) {
            state.piles[i].Center7Card = CardOf(seven);
        }
        state.piles[i].LowerCards = CardsOf(Member(piles[i], "lower"));
        state.piles[i].HigherCards = CardsOf(Member(piles[i], "higher"));
    }
    const Json& phase = Member(table, "phase");
    // A phase that is not text equals neither name and ends in the refusal below.
    if (phase == PHASE_NAMES[0]) {
        state.phase = TablePhase::OPENING;
    } else if (phase == PHASE_NAMES[1]) {
        state.phase = TablePhase::TURN;
    } else {
        throw Unfit("a phase that is not a round being played");
    }
    state.seatToAct = SeatOf(Member(table, "seatToAct"), "the seat to act");
    state.turnSeat = SeatOf(Member(table, "turnSeat"), "the turn's seat");
    state.turnOpen = BoolOf(Member(table, "turnOpen"), "the turn's state");
    state.lastRound = BoolOf(Member(table, "lastRound"), "the last round's mark");
    const Json& lacks = ArrayOf<4>(Member(table, "lacks"), "the lacks");
    for (std::size_t i = 0; i < 4; ++i) {
        state.lacks[i] = CardSet::Of(CardsOf(lacks[i]));
    }
    state.moves = IntOf(Member(table, "moves"), "the moves");
    // Runs last because it judges the table as a whole and needs every field filled in. The
    // readers above check values one at a time.
    if (auto problem = state.ProblemInPlay()) {
        throw Unfit(*problem);
    }
    return state;
}

}  // namespace

std::string SavedGame::ToJson() const {
    Json scoreList = Json::array();
    for (const auto& score : scores) {
        scoreList.push_back(Json(score));
    }
    Json document = {{"version", FORMAT_VERSION},
                     {"rounds", TotalRoundExtension::GetTotalRoundValue(totalRounds)},
                     {"round", round},
                     {"robotLevel", RobotLevelExtension::GetName(robotLevel)},
                     {"scores", scoreList}};
    // Between rounds the member is left out, not written as null: Parse goes by its presence, and
    // a null would be refused by TableOf.
    if (table) {
        document["table"] = TableJson(*table);
    }
    return document.dump() + "\n";
}

std::optional<SavedGame> SavedGame::Parse(std::string_view text, std::string& problem) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    try {
        // Checked before any other member, so a file of another version is reported as such and
        // not as one with a missing or odd field.
        if (IntOf(Member(document, "version"), "the version") != FORMAT_VERSION) {
            throw Unfit("another version of the file");
        }
        SavedGame game;
        const int rounds = IntOf(Member(document, "rounds"), "the game's length");
        if (rounds != -1 && (rounds < 3 || rounds > 5)) {
            throw Unfit("a game's length that is not 3, 4, 5 or endless");
        }
        game.totalRounds = TotalRoundExtension::GetTotalRound(rounds);
        game.round = IntOf(Member(document, "round"), "the round");
        const Json& level = Member(document, "robotLevel");
        const auto parsed =
            level.is_string() ? RobotLevelExtension::Parse(level.get<std::string>()) : std::nullopt;
        // Reached both for a level that is not text and for a name that Parse does not know.
        if (!parsed) {
            throw Unfit("a robot level that is not easy, normal or hard");
        }
        game.robotLevel = *parsed;
        const Json& scores = Member(document, "scores");
        if (!scores.is_array()) {
            throw Unfit("the scores are not a list");
        }
        for (const Json& score : scores) {
            const Json& points = ArrayOf<4>(score, "a round's score");
            std::array<int, 4> row{};
            for (std::size_t i = 0; i < 4; ++i) {
                row[i] = IntOf(points[i], "a score");
                // The limit is 364: the values 1 to 13 add up to 91, and there are four suits of
                // them.
                if (row[i] < 0 || row[i] > 13 * 14 / 2 * 4) {
                    throw Unfit("a score no round can give");
                }
            }
            game.scores.push_back(row);
        }
        if (document.contains("table")) {
            game.table = TableOf(document["table"]);
        }
        // A round being played follows the rounds scored; between rounds the last one scored is this one.
        const std::size_t scored =
            game.table ? static_cast<std::size_t>(game.round - 1) : static_cast<std::size_t>(game.round);
        // Round 2 needs one row of scores while its table is present, and two once it is scored. A
        // round of 0 or less would wrap the unsigned count above, but the first test already
        // refuses it.
        if (game.round < 1 || game.scores.size() != scored) {
            throw Unfit("scores that do not fit the round");
        }
        // An endless game (-1) has no last round. In a game of 5, only round 5 is the last.
        const bool last = rounds != -1 && game.round == rounds;
        // Round 5 of 5 can be continued while its table is there; without one it has been scored
        // and the game is over.
        if ((rounds != -1 && game.round > rounds) || (!game.table && last)) {
            throw Unfit("a game that has ended");
        }
        // The mark is stored in the table but also follows from the round and the length, so the
        // two must agree.
        if (game.table && game.table->lastRound != last) {
            throw Unfit("a last round's mark that does not fit the game's length");
        }
        return game;
    } catch (const Unfit& unfit) {
        problem = unfit.what();
    } catch (const nlohmann::json::exception& error) {
        problem = error.what();
    }
    return std::nullopt;
}

}  // namespace Playing
