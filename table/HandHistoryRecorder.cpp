/*
 * Turns the steps of a game into compact JSON objects and appends each as one line to the file the
 * constructor opened. Every Record method asks IsRecording first, so without an open file it
 * returns before building any JSON; otherwise it hands its text to WriteLine, the one place that
 * writes. The ordered JSON type keeps keys in the order given here, so "event" leads each line.
 */
#include "table/HandHistoryRecorder.h"

#include <nlohmann/json.hpp>

#include "common/core/MyLogger.h"

namespace Playing {

namespace {

// Reads the array by the seat's enum value, so callers must fill it in that order.
nlohmann::ordered_json PerSeat(const std::array<int, 4>& values) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (SeatIndex seat : ALL_SEATS) {
        object[SeatIndexExtension::GetName(seat)] = values[static_cast<std::size_t>(seat)];
    }
    return object;
}

}  // namespace

HandHistoryRecorder::HandHistoryRecorder(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Append mode keeps the lines already in the file. A failed open is logged once and leaves the
    // stream closed, which makes every later Record call do nothing.
    mFile.open(path, std::ios::out | std::ios::app);
    if (!mFile.is_open()) {
        Game::MyLogger::LogError(this, "Cannot open the hand history file " + path);
    }
}

void HandHistoryRecorder::WriteLine(const std::string& line) {
    if (!mFile.is_open()) {
        return;
    }
    mFile << line << '\n';
    mFile.flush();
}

void HandHistoryRecorder::RecordDeal(int round, const std::array<std::vector<std::string>, 4>& hands) {
    if (!IsRecording()) {
        return;
    }
    nlohmann::ordered_json seats = nlohmann::ordered_json::object();
    for (SeatIndex seat : ALL_SEATS) {
        seats[SeatIndexExtension::GetName(seat)] = hands[static_cast<std::size_t>(seat)];
    }
    WriteLine(nlohmann::ordered_json{{"event", "deal"}, {"round", round}, {"hands", seats}}.dump());
}

void HandHistoryRecorder::RecordPlay(int round, SeatIndex seat, const std::string& card) {
    if (!IsRecording()) {
        return;
    }
    WriteLine(nlohmann::ordered_json{
        {"event", "play"}, {"round", round}, {"seat", SeatIndexExtension::GetName(seat)}, {"card", card}}
                  .dump());
}

void HandHistoryRecorder::RecordPass(int round, SeatIndex seat) {
    if (!IsRecording()) {
        return;
    }
    // The brace list becomes an object because each item is a pair starting with a string, for
    // example {"event":"pass","round":2,"seat":"LeftSeatIndex"}.
    WriteLine(nlohmann::ordered_json{
        {"event", "pass"}, {"round", round}, {"seat", SeatIndexExtension::GetName(seat)}}
                  .dump());
}

void HandHistoryRecorder::RecordUndo(int round, int moves) {
    if (!IsRecording()) {
        return;
    }
    WriteLine(nlohmann::ordered_json{{"event", "undo"}, {"round", round}, {"moves", moves}}.dump());
}

void HandHistoryRecorder::RecordResume(
    int round, const std::array<std::vector<std::string>, 4>& hands,
    const std::vector<std::pair<std::string, std::vector<std::string>>>& piles, SeatIndex turn) {
    if (!IsRecording()) {
        return;
    }
    nlohmann::ordered_json seats = nlohmann::ordered_json::object();
    for (SeatIndex seat : ALL_SEATS) {
        seats[SeatIndexExtension::GetName(seat)] = hands[static_cast<std::size_t>(seat)];
    }
    nlohmann::ordered_json laid = nlohmann::ordered_json::object();
    for (const auto& [suit, cards] : piles) {
        // Assigned by key: a suit listed twice would keep only its last cards.
        laid[suit] = cards;
    }
    WriteLine(nlohmann::ordered_json{{"event", "resume"},
                                     {"round", round},
                                     {"hands", seats},
                                     {"piles", laid},
                                     {"turn", SeatIndexExtension::GetName(turn)}}
                  .dump());
}

void HandHistoryRecorder::RecordRoundEnd(int round, const std::array<int, 4>& points) {
    if (!IsRecording()) {
        return;
    }
    WriteLine(
        nlohmann::ordered_json{{"event", "round_end"}, {"round", round}, {"points", PerSeat(points)}}.dump());
}

void HandHistoryRecorder::RecordGameEnd(int rounds, const std::array<int, 4>& totals,
                                        const std::vector<SeatIndex>& ranking) {
    if (!IsRecording()) {
        return;
    }
    std::vector<std::string> names;
    // The ranking goes out as an array because its order matters, while the totals are keyed by
    // seat name.
    for (SeatIndex seat : ranking) {
        names.push_back(SeatIndexExtension::GetName(seat));
    }
    WriteLine(nlohmann::ordered_json{
        {"event", "game_end"}, {"rounds", rounds}, {"totals", PerSeat(totals)}, {"ranking", names}}
                  .dump());
}

void HandHistoryRecorder::RecordScene(const std::string& sceneName) {
    if (!IsRecording()) {
        return;
    }
    WriteLine(nlohmann::ordered_json{{"event", "scene"}, {"name", sceneName}}.dump());
}

}  // namespace Playing
