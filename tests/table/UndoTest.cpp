// Taking back the player's last move: the player's lay or pass and all the
// robots did after it, back to the player's turn, while the round is open.
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/elements/Element.h"
#include "platform/files/FileUtil.h"
#include "platform/widgets/Button.h"
#include "presentation/screens/ScreenController.h"
#include "table/TableStory.h"
#include "table/TableUndo.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

// Compared field by field with exact equality, so Places rounds the numbers before storing them.
// The stream operator lets a failed comparison print readable places instead of raw bytes.
struct CardPlace {
    float x;
    float y;
    float scale;
    bool faceUp;
    friend bool operator==(const CardPlace&, const CardPlace&) = default;
    friend std::ostream& operator<<(std::ostream& out, const CardPlace& place) {
        return out << "(" << place.x << ", " << place.y << ") x" << place.scale
                   << (place.faceUp ? " up" : " down");
    }
};

class UndoTest : public TableFixture {
protected:
    void SetUp() override { mFolder = platform::FileUtil::MakeTemporaryFolder("undo-test"); }
    void TearDown() override { platform::FileUtil::RemoveTree(mFolder); }

    std::string HistoryPath() const { return mFolder + "/history.jsonl"; }

    platform::Button* UndoButton() { return Table()->UndoButton(); }

    // The player's move: the first card that may be laid, else a pass.
    void PlayerMoves() {
        // The choice depends on the model alone, so an equal state leads to the same move. The
        // replay at the end of the first test relies on that.
        const CardSet playable = Table()->Model().PlayableOf(SeatIndex::BottomSeatIndex);
        if (playable.Empty()) {
            Table()->DoOnButtonPassClicked();
        } else {
            DoubleTapCard(playable.First().ToString());
        }
    }

    // Where every card is and what it shows, by card.
    std::map<std::string, CardPlace> Places() {
        std::map<std::string, CardPlace> places;
        for (CardWidget* card : Table()->Deck().Cards()) {
            const platform::Element& element = card->Element();
            // To a tenth of a unit: a move that ended where it should.
            const auto round = [](float v) { return std::round(v * 10.0f) / 10.0f; };
            // Scale is kept in percent, again to a tenth: a scale of 1.0 is stored as 100. A
            // position of 123.44 becomes 1234.4, is rounded to 1234 and stored as 123.4.
            places[card->cardString] = {round(element.Position().x), round(element.Position().y),
                                        round(element.Scale() * 100.0f), card->IsFaceUp()};
        }
        return places;
    }

    // Returns the lines of one kind of event, in file order. It searches for the exact text
    // without parsing JSON, so a space after the colon would hide a line. A file that can't be
    // opened gives an empty list.
    std::vector<std::string> HistoryLines(const std::string& event) {
        std::ifstream in(HistoryPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::string mFolder;
};

// The player moves twice, so the undo has to stop at the second turn rather than at the start of
// the round. The model, the story strip and the card places are each compared with copies taken at
// that turn, and then the move is repeated to compare the robots' answers.
TEST_F(UndoTest, TakingBackPutsTheTableBackAsItStoodAndTheSameMoveGetsTheSameAnswers) {
    TableSetup setup;
    setup.autoPass = false;  // every turn of the player waits for the player
    setup.recordFile = HistoryPath();
    StartTable(setup);
    ASSERT_TRUE(UntilBottomTurn());
    PlayerMoves();
    ASSERT_TRUE(UntilBottomTurn());
    EXPECT_TRUE(Table()->Undo().CanUndo()) << "the player has moved in this round";

    // These are copies, not references, because the table goes on changing while they wait to be
    // compared.
    const TableModelState before = Table()->Model().State();
    const std::vector<std::string> stripBefore = Table()->Story().Strip().Entries();
    const std::map<std::string, CardPlace> placesBefore = Places();
    PlayerMoves();
    ASSERT_TRUE(UntilBottomTurn());
    const TableModelState after = Table()->Model().State();
    // The difference of the two counters is what one undo has to take back: 5 moves before and 9
    // after would give 4. Fewer than 2 would mean no robot had answered, and the test would prove
    // too little.
    const int movesTakenBack = after.moves - before.moves;
    ASSERT_GE(movesTakenBack, 2) << "the player's move and the robots' answers";

    mHeadless->PressGameKey(platform::GameKey::Undo);  // Ctrl+Z
    EXPECT_FALSE(Table()->Undo().CanUndo()) << "while the cards go back";
    ASSERT_TRUE(UntilBottomTurn());
    // One more second lets cards still on their way come to rest before their places are read.
    mHeadless->Advance(1.0);
    EXPECT_EQ(Table()->Model().State(), before);
    EXPECT_EQ(Table()->Story().Strip().Entries(), stripBefore);
    EXPECT_EQ(Places(), placesBefore);
    ExpectAllCardsAccounted();
    const std::vector<std::string> undone = HistoryLines("undo");
    // One undo writes one line however many moves it covers, and that line carries their number.
    // The assertion also guards the index below.
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0], "{\"event\":\"undo\",\"round\":1,\"moves\":" + std::to_string(movesTakenBack) + "}");

    // The draws to come went back too: the same move, the same answers.
    PlayerMoves();
    ASSERT_TRUE(UntilBottomTurn());
    EXPECT_EQ(Table()->Model().State(), after);
}

// Walks one round through the states in which undo is refused, checking the button along with the
// undo object. In between it checks that undo comes back once the robots have played and once the
// dialog is closed.
TEST_F(UndoTest, NothingIsTakenBackBeforeTheFirstMoveUnderADialogOrOnceTheRoundIsOver) {
    // The player opens with the seven of hearts and goes out with the eight at
    // its next turn (nobody else holds it).
    TableSetup setup;
    std::array<std::vector<std::string>, 4> deal;
    deal[0] = {"H-7", "H-8"};
    int next = 0;
    for (const char* suit : {"S", "H", "D", "C"}) {
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string card = std::string(suit) + "-" + std::to_string(rank);
            if (card != "H-7" && card != "H-8") {
                // The remainder is taken before the 1 is added, so the seats run 1, 2, 3, 1 and so
                // on, and seat 0 keeps just its two cards. The counter advances only for cards
                // dealt here: the 50 others split into 17, 17 and 16.
                deal[static_cast<std::size_t>(1 + next++ % 3)].push_back(card);
            }
        }
    }
    setup.stackedDeal = deal;
    StartTable(setup);
    ASSERT_TRUE(UntilBottomTurn());
    EXPECT_FALSE(Table()->Undo().CanUndo()) << "the opening, before the player acted";
    EXPECT_FALSE(UndoButton()->Interactable());
    const TableModelState opening = Table()->Model().State();
    // Both ways in are tried, the button and the direct call, and neither may change the model.
    UndoButton()->Click();
    Table()->Undo().Undo();
    EXPECT_EQ(Table()->Model().State(), opening);

    DoubleTapCard("H-7");
    // A single frame passes, so the check falls before the turn has come back to the player.
    mHeadless->RunFrames(1);
    EXPECT_FALSE(Table()->Undo().CanUndo()) << "while the robots play";
    ASSERT_TRUE(UntilBottomTurn());
    EXPECT_TRUE(Table()->Undo().CanUndo());
    EXPECT_TRUE(UndoButton()->Interactable());

    Table()->BackButton()->Click();  // the in-game menu over the table
    ASSERT_TRUE(Menu()->IsOpened());
    EXPECT_FALSE(Table()->Undo().CanUndo()) << "under a dialog";
    EXPECT_FALSE(UndoButton()->Interactable());
    mServices->Screens().CloseScreen();
    // The dialog only suspends undo: after it closes, the move made before it can still be taken
    // back.
    mHeadless->Advance(1.0);
    EXPECT_TRUE(Table()->Undo().CanUndo());

    DoubleTapCard("H-8");
    ASSERT_TRUE(UntilRoundOver());
    const TableModelState over = Table()->Model().State();
    EXPECT_FALSE(Table()->Undo().CanUndo()) << "the round has ended";
    // A refused undo reports false and leaves the finished round as it was; the key is tried next
    // for the same result.
    EXPECT_FALSE(Table()->Undo().Undo());
    mHeadless->PressGameKey(platform::GameKey::Undo);
    EXPECT_EQ(Table()->Model().State(), over);
    EXPECT_FALSE(UndoButton()->Interactable());
}

TEST_F(UndoTest, TheAutoplayerHasNoUndo) {
    TableSetup setup;
    setup.autoplay = true;
    StartTable(setup);
    // Waiting for eight moves makes sure undo is missing because of autoplay, not because nothing
    // has been played yet. The wait gives up after 120 seconds.
    ASSERT_TRUE(mHeadless->AdvanceUntil([this] { return Table()->Model().Moves() >= 8; }, 120.0));
    // The button's element itself is switched off, which goes further than a button that merely
    // can't be pressed.
    EXPECT_FALSE(UndoButton()->Owner().IsActiveSelf());
    EXPECT_FALSE(Table()->Undo().CanUndo());
}

}  // namespace
}  // namespace Playing::Testing
