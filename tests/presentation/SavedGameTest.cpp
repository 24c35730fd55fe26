// The game in progress as the data folder keeps it: written and read back the
// same, and a file that is not such a game set aside with a warning.
#include <functional>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "platform/files/FileUtil.h"
#include "presentation/GameSaveStore.h"
#include "presentation/SavedGame.h"
#include "tests/support/TestFiles.h"

namespace Playing {
namespace {

using Json = nlohmann::ordered_json;

// A second round of a four-round game, a few moves in: the hearts and the
// spades opened, one seat has passed.
SavedGame RoundInPlay() {
    // Dealing by rank % 4 gives a fixed, uneven deal: hand 0 gets the 4, 8 and 12 of each suit,
    // hand 1 the 1, 5, 9 and 13, so the sizes are 12, 16, 12 and 12.
    std::array<std::vector<Card>, 4> hands;
    for (const char* suit : {"S", "H", "D", "C"}) {
        for (int rank = 1; rank <= 13; ++rank) {
            hands[static_cast<std::size_t>(rank % 4)].push_back(
                Card::FromString(std::string(suit) + "-" + std::to_string(rank)));
        }
    }
    TableModel model;
    model.Deal(hands, false);
    // Lays for whichever seat is to act, so the card must be in that seat's hand; a refusal is
    // reported with the card's name.
    const auto lay = [&model](const char* card) {
        EXPECT_TRUE(model.Lay(model.SeatToAct(), Card::FromString(card)).accepted) << card;
    };
    // The order follows the deal: 7, 8, 9 and 6 leave the remainders 3, 0, 1 and 2, which is how
    // the turn passes round. Another deal or order would ask a seat for a card it does not hold.
    lay("H-7");  // Right holds it (7 % 4 == 3)
    lay("H-8");  // Bottom
    lay("H-9");  // Left
    lay("H-6");  // Top
    SavedGame game;
    game.totalRounds = TotalRounds::FOUR;
    game.round = 2;
    game.robotLevel = RobotLevel::HARD;
    // One row for the one finished round, as round 2 is still on the table. Parse refuses rows
    // that do not fit the round, so the two change together.
    game.scores = {{12, 30, 4, 0}};
    game.table = model.State();
    return game;
}

TEST(SavedGameTest, AGameInPlayOrBetweenRoundsReadsBackAsItWasWritten) {
    SavedGame inPlay = RoundInPlay();
    SavedGame between = inPlay;
    // Without a table the round counts as finished, so the single row of scores now belongs to
    // round 1.
    between.table.reset();
    between.round = 1;
    SavedGame endless = inPlay;
    endless.totalRounds = TotalRounds::INFINITE;
    for (const SavedGame& game : {inPlay, between, endless}) {
        std::string problem;
        const auto read = SavedGame::Parse(game.ToJson(), problem);
        ASSERT_TRUE(read.has_value()) << problem << "\n" << game.ToJson();
        EXPECT_EQ(*read, game);
    }
}

TEST(SavedGameTest, AFileThatIsNotAGameToContinueIsRefusedAndSaysWhy) {
    const Json good = Json::parse(RoundInPlay().ToJson());
    const struct {
        const char* what;
        std::function<void(Json&)> damage;
    } cases[] = {
        {"another version", [](Json& j) { j["version"] = 2; }},
        {"no version", [](Json& j) { j.erase("version"); }},
        {"a length no game has", [](Json& j) { j["rounds"] = 7; }},
        {"an unknown level", [](Json& j) { j["robotLevel"] = "Expert"; }},
        {"a card twice", [](Json& j) { j["table"]["hands"][0][0] = j["table"]["hands"][1][0]; }},
        {"a card missing", [](Json& j) { j["table"]["hands"][0].erase(0); }},
        {"not a card", [](Json& j) { j["table"]["hands"][0][0] = "H-14"; }},
        {"a run out of order",
         [](Json& j) {
             // The two cards laid upward from the seven, 8 and then 9, in reverse: only their
             // order is wrong.
             j["table"]["piles"][2]["higher"] = {"H-9", "H-8"};
         }},
        {"cards on a pile without its seven", [](Json& j) { j["table"]["piles"][2]["seven"] = nullptr; }},
        {"a seat out of range", [](Json& j) { j["table"]["seatToAct"] = 4; }},
        {"a round that is over", [](Json& j) { j["table"]["phase"] = "ROUND_OVER"; }},
        {"scores that do not fit the round",
         [](Json& j) {
             j["scores"].push_back({1, 2, 3, 4});
         }},
        {"a score no round gives", [](Json& j) { j["scores"][0][1] = -5; }},
        {"a game that has ended",
         [](Json& j) {
             // Round and rows agree here, four rows for round 4 of 4, so the refusal has to come
             // from there being nothing left to play.
             j.erase("table");
             j["round"] = 4;
             j["scores"] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
         }},
        {"a hand that is not a list", [](Json& j) { j["table"]["hands"][3] = "S-1"; }},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so a refusal comes from that one change alone.
        Json damaged = good;
        c.damage(damaged);
        std::string problem;
        EXPECT_FALSE(SavedGame::Parse(damaged.dump(), problem).has_value()) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
    std::string problem;
    EXPECT_FALSE(SavedGame::Parse("{\"version\": 1, \"rounds\": ", problem).has_value());
    EXPECT_EQ(problem, "not JSON");
}

TEST(SavedGameTest, TheStoreKeepsRemovesAndSetsADamagedFileAsideWithAWarning) {
    TestSupport::TempFolder folder;
    GameSaveStore store(folder.Path());
    EXPECT_FALSE(store.Load().has_value()) << "nothing saved yet";
    const SavedGame game = RoundInPlay();
    ASSERT_TRUE(store.Save(game));
    ASSERT_TRUE(store.Load().has_value());
    // A second Load must give the same game, so loading leaves the file in place.
    EXPECT_EQ(*store.Load(), game);
    store.Remove();
    EXPECT_FALSE(platform::FileUtil::Exists(store.FilePath()));

    // Written past the store: well-formed JSON whose round is a word where a number belongs.
    ASSERT_TRUE(
        platform::FileUtil::WriteAtomically(store.FilePath(), "{\"version\": 1, \"round\": \"two\"}"));
    // Capturing starts before HasGame, as that call is what reads the file, warns and moves it
    // aside.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.HasGame());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("pellmara: warning: "), std::string::npos) << said;
    EXPECT_NE(said.find("cannot be continued"), std::string::npos) << said;
    EXPECT_FALSE(platform::FileUtil::Exists(store.FilePath()));
    EXPECT_TRUE(platform::FileUtil::Exists(store.FilePath() + ".corrupt-1"));
    EXPECT_FALSE(store.HasGame()) << "set aside once, and nothing more to say";

    GameSaveStore none("");
    EXPECT_FALSE(none.Save(game)) << "no data folder, nothing kept";
    EXPECT_FALSE(none.HasGame());
}

}  // namespace
}  // namespace Playing
