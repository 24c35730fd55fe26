// The table's own panel opens the name dialog at once, and the panel shows
// the name submitted there.
#include "platform/Text.h"
#include "platform/TextInput.h"
#include "presentation/CardSpriteLoader.h"
#include "presentation/ScoreScreenHandler.h"
#include "shell/UserNameEntryDialogController.h"
#include "table/PlayingController.h"
#include "tests/shell/AppFixture.h"

namespace {

using Game::Dialog::UserNameEntryDialogController;
using ShellTesting::AppFixture;
using ShellTesting::Prefs;

class TableNameTest : public AppFixture {
protected:
    TableNameTest() {
        Playing::CardSpriteLoader::Install(app.App().GetResources());
        auto& controllers = Services().Controllers();
        controllers.Register(
            "ScoreScreenHandler", [](platform::Element& element, Game::GameServices& services) {
                Game::Dialog::BaseDialog::Create<Playing::ScoreScreenHandler>(element, services.App());
            });
        controllers.Register("PlayingController",
                             [](platform::Element& element, Game::GameServices& services) {
                                 element.AddComponent<Playing::PlayingController>(services);
                             });
    }
    std::string PanelName() {
        return app.Find("PlayingScene/BottomUserPanel")
            ->FindDescendant("tvName")
            ->GetComponent<platform::Text>()
            ->GetText();
    }
};

TEST_F(TableNameTest, TheBottomPanelOpensTheNameDialogEvenForAnEnteredNameAndShowsTheNewName) {
    Prefs::SetString(Prefs::KeyUserName, "Ada");
    Prefs::SetBool(Prefs::KeyNameEnterFirstTime, true);
    Load("PlayingScene");
    EXPECT_EQ(PanelName(), "Ada");
    ASSERT_TRUE(app.Tap("PlayingScene/BottomUserPanel/PanelButton"));
    ASSERT_NE(TopAs<UserNameEntryDialogController>(), nullptr);
    app.Find("etName")->GetComponent<platform::TextInput>()->SetText("");
    app.Type("Łukasz");
    ASSERT_TRUE(app.Tap("ButtonOK"));
    EXPECT_EQ(Screens().StackSize(), 0u);
    EXPECT_EQ(PanelName(), "Łukasz");
    EXPECT_EQ(Prefs::GetString(Prefs::KeyUserName, ""), "Łukasz");
}

}  // namespace
