// A game saved in the data folder is offered on the home screen ("Continue"
// beside Start Game) and goes on at the table; a game that can be continued
// is not counted as left when the app starts again.
#include <gtest/gtest.h>

#include "platform/files/FileUtil.h"
#include "platform/files/PreferenceStore.h"
#include "presentation/GameSaveStore.h"
#include "settings/GameStatisticsManager.h"
#include "shell/AppShell.h"
#include "table/PlayingController.h"
#include "tests/shell/AppFixture.h"

namespace {

using Game::GameStatisticsManager;
using Playing::SavedGame;
using ShellTesting::AppFixture;
using Prefs = Game::LocalDataPreferenceManager;

// Round 1 of five, the hearts opened and one card laid on them.
SavedGame ARoundInPlay() {
    std::array<std::vector<Playing::Card>, 4> hands;
    for (const char* suit : {"S", "H", "D", "C"}) {
        for (int rank = 1; rank <= 13; ++rank) {
            // The remainder picks the hand: ranks 1, 5, 9 and 13 go to hand 1, so it holds 16
            // cards and the others 12. The 7 of hearts lands in hand 3 and the 8 in hand 0.
            hands[static_cast<std::size_t>(rank % 4)].push_back(
                Playing::Card::FromString(std::string(suit) + "-" + std::to_string(rank)));
        }
    }
    Playing::TableModel model;
    model.Deal(hands, false);
    // The seat is asked of the model before each lay, because the turn moves on after the first
    // card.
    model.Lay(model.SeatToAct(), Playing::Card::FromString("H-7"));
    model.Lay(model.SeatToAct(), Playing::Card::FromString("H-8"));
    SavedGame game;
    game.table = model.State();
    return game;
}

TEST(ContinueAtStartTest, AGameThatCanBeContinuedIsNotCountedLeftAndADamagedOneIs) {
    const struct {
        const char* what;
        const char* file;  // none: no file; "": a good save
        int left;
        bool stillRunning;
    } cases[] = {
        {"no saved game", nullptr, 1, false},
        {"a game to continue", "", 0, true},
        {"a damaged save", "{\"version\": 1, \"table\": 7}", 1, false},
    };
    for (const auto& c : cases) {
        platform::HeadlessApp app;
        // The mark has to be stored before the shell is built, since building it is what settles
        // whether the game was left.
        app.App().Preferences().SetInt(GameStatisticsManager::KeyGameInProgress, 1);
        Playing::GameSaveStore store(app.App().DataFolder());
        // Null means no file and an empty string a good save, so the pointer is tested before it
        // is read.
        if (c.file != nullptr && *c.file == '\0') {
            ASSERT_TRUE(store.Save(ARoundInPlay()));
        } else if (c.file != nullptr) {
            // This text is well-formed JSON, but its table is a number, so the save fails on its
            // content and not on its syntax.
            ASSERT_TRUE(platform::FileUtil::WriteAtomically(store.FilePath(), c.file));
        }
        testing::internal::CaptureStderr();
        Game::AppShell shell(app.App());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.App().Preferences().GetInt(GameStatisticsManager::KeyGamesLeftUnfinished, 0), c.left)
            << c.what;
        EXPECT_EQ(GameStatisticsManager::IsGameInProgress(), c.stillRunning) << c.what;
        // Only the damaged save may leave a copy under this name; a good or absent one must not.
        EXPECT_EQ(platform::FileUtil::Exists(store.FilePath() + ".corrupt-1"),
                  c.file != nullptr && *c.file != '\0')
            << c.what;
    }
}

// The real table has to be registered here, because the test follows the button into play and
// reads the table's model.
class ContinueGameTest : public ShellTesting::TableAppFixture {};

TEST_F(ContinueGameTest, ContinueShowsOnlyWithASavedGameAndTakesItToTheTable) {
    LoadHome();
    EXPECT_FALSE(Shown("ButtonContinue")) << "nothing saved";
    // Measured while Continue is hidden, as the base for checking that the button moves right once
    // Continue appears.
    const float customAlone = app.Find("ButtonCreateCustomTable")->Position().x;

    const SavedGame game = ARoundInPlay();
    ASSERT_TRUE(Services().SavedGames().Save(game));
    LoadHome();
    ASSERT_TRUE(Shown("ButtonContinue"));
    EXPECT_GT(app.Find("ButtonCreateCustomTable")->Position().x, customAlone) << "it makes room";
    // Going on with a saved game is not a new game, so this count must be the same at the end.
    const int played = Prefs::GetInt(Prefs::KeyGamesPlayed, 0);
    ASSERT_TRUE(app.Tap("ButtonContinue"));
    // The scene changes while this waits, so the root and its table are looked up again at each
    // check, and either may still be null.
    ASSERT_TRUE(app.AdvanceUntil(
        [&] {
            platform::Element* root = app.App().Scenes().ActiveScene();
            auto* table = root != nullptr ? root->GetComponent<Playing::PlayingController>() : nullptr;
            return table != nullptr && table->Model().IsPlaying();
        },
        20.0));
    const auto& model = app.App().Scenes().ActiveScene()->GetComponent<Playing::PlayingController>()->Model();
    EXPECT_EQ(model.State().hands, game.table->hands);
    EXPECT_EQ(model.State().piles, game.table->piles);
    EXPECT_EQ(model.SeatToAct(), game.table->seatToAct);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayed, 0), played);
}

}  // namespace
