#pragma once

#include <array>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "rules/SeatIndex.h"

namespace Playing {

// Writes the hands and every move of the table to a file, one JSON object per
// line, appended and flushed as the game happens (a crash keeps what came before).
class HandHistoryRecorder {
public:
    // An empty path records nothing.
    explicit HandHistoryRecorder(const std::string& path);

    bool IsRecording() const { return mFile.is_open(); }

    // hands indexed by seat value (Bottom, Left, Top, Right).
    void RecordDeal(int round, const std::array<std::vector<std::string>, 4>& hands);
    void RecordPlay(int round, SeatIndex seat, const std::string& card);
    void RecordPass(int round, SeatIndex seat);
    // The player took back `moves` lays and passes of the round (its own last one and the robots' after it).
    void RecordUndo(int round, int moves);
    // A saved game goes on: the hands (by seat value), each pile's cards (seven, lower run,
    // higher run) and the seat to act.
    void RecordResume(int round, const std::array<std::vector<std::string>, 4>& hands,
                      const std::vector<std::pair<std::string, std::vector<std::string>>>& piles,
                      SeatIndex turn);
    void RecordRoundEnd(int round, const std::array<int, 4>& points);
    void RecordGameEnd(int rounds, const std::array<int, 4>& totals, const std::vector<SeatIndex>& ranking);
    // A scene that has finished loading ("SplashScene", "MainScene", "PlayingScene").
    void RecordScene(const std::string& sceneName);

private:
    void WriteLine(const std::string& line);

    std::ofstream mFile;
};

}  // namespace Playing
