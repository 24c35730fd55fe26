// The home scene and the table together: the table's own panel opens the
// name dialog at once, and a custom table really plays its number of rounds.
#include <fstream>

#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"
#include "rules/RoundDataModel.h"
#include "shell/UserNameEntryDialogController.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/TestFiles.h"

namespace {

using Game::Dialog::UserNameEntryDialogController;
using ShellTesting::Prefs;

class TableNameTest : public ShellTesting::TableAppFixture {
protected:
    // Reads the name as the panel shows it and not the stored one, so a panel that was not
    // refreshed is noticed.
    std::string PanelName() {
        return app.Find("PlayingScene/BottomUserPanel")
            ->FindDescendant("tvName")
            ->GetComponent<platform::Text>()
            ->GetText();
    }
};

TEST_F(TableNameTest, TheBottomPanelOpensTheNameDialogEvenForAnEnteredNameAndShowsTheNewName) {
    // Both values are stored before the scene loads, so the panel starts with a known name.
    Prefs::SetString(Prefs::KeyUserName, "Ada");
    Prefs::SetBool(Prefs::KeyNameEnterFirstTime, true);
    Load("PlayingScene");
    EXPECT_EQ(PanelName(), "Ada");
    ASSERT_TRUE(app.Tap("PlayingScene/BottomUserPanel/PanelButton"));
    ASSERT_NE(TopAs<UserNameEntryDialogController>(), nullptr);
    // Emptied first so that the typed text is the whole name. Its first letter takes two bytes in
    // UTF-8, seven for six letters, so a name cut or filtered by bytes would show.
    app.Find("etName")->GetComponent<platform::TextInput>()->SetText("");
    app.Type("Łukasz");
    ASSERT_TRUE(app.Tap("ButtonOK"));
    EXPECT_EQ(Screens().StackSize(), 0u);
    EXPECT_EQ(PanelName(), "Łukasz");
    EXPECT_EQ(Prefs::GetString(Prefs::KeyUserName, ""), "Łukasz");
}

TEST_F(TableNameTest, ACustomThreeRoundTableReallyPlaysThreeRounds) {
    TestSupport::TempFolder folder;
    // The table must know these settings before it is opened: it then plays by itself and writes
    // its events to the file.
    Services().Table().autoplay = true;
    Services().Table().recordFile = folder.File("games.jsonl");
    int finished = 0;
    Services().Table().onGameFinished = [&finished](int) { ++finished; };
    LoadHome();
    ASSERT_TRUE(app.Tap("ButtonCreateCustomTable"));
    ASSERT_TRUE(app.Tap("ToggleRound3"));
    ASSERT_TRUE(app.Tap("ButtonCreateNow"));
    ASSERT_TRUE(app.AdvanceUntil([&] { return finished == 1; }, 1800.0));

    std::ifstream record(folder.File("games.jsonl"));
    std::string line;
    int deals = 0;
    std::string gameEnd;
    while (std::getline(record, line)) {
        // One deal is recorded for each round, so three lines prove the rounds were played and not
        // just announced by the game's end.
        deals += line.find("\"event\":\"deal\"") != std::string::npos ? 1 : 0;
        if (line.find("\"event\":\"game_end\"") != std::string::npos) {
            gameEnd = line;
        }
    }
    EXPECT_EQ(deals, 3);
    EXPECT_NE(gameEnd.find("\"rounds\":3"), std::string::npos) << gameEnd;
    // The model is shared by the whole process, so the number is put back to five for the tests
    // that follow.
    Playing::RoundDataModel::Instance().SetTotalRounds(Playing::TotalRounds::FIVE);
}

}  // namespace
