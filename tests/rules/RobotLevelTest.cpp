// The robot levels: every level lays only what the table takes and passes
// only when nothing fits; the look-ahead's round on card sets plays the rule
// exactly as the table does; the hard robot is fixed by its seed and sees
// nothing of the hands it cannot see.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/core/ListExtensions.h"
#include "common/core/RandomSource.h"
#include "rules/CardGenerator.h"
#include "rules/HardRobotStrategy.h"
#include "rules/HiddenHandSampler.h"
#include "rules/RobotLevel.h"
#include "rules/RobotPlayer.h"
#include "rules/RoundPlayout.h"
#include "rules/TableModel.h"
#include "tests/rules/CardTestSupport.h"

namespace Playing::Testing {
namespace {

constexpr SeatIndex BOTTOM = SeatIndex::BottomSeatIndex;
constexpr SeatIndex LEFT = SeatIndex::LeftSeatIndex;
constexpr SeatIndex TOP = SeatIndex::TopSeatIndex;
constexpr SeatIndex RIGHT = SeatIndex::RightSeatIndex;
constexpr std::array<RobotLevel, 3> LEVELS = {RobotLevel::EASY, RobotLevel::NORMAL, RobotLevel::HARD};

Card C(const char* id) {
    return Card::FromString(id);
}

std::size_t At(SeatIndex seat) {
    return static_cast<std::size_t>(seat);
}

// The deck shuffled by the process random source, cut in four.
std::array<TableModel::Hand, 4> ShuffledHands() {
    std::vector<Card> deck;
    for (const std::string& id : CardGenerator::GetInstance().CardStringList) {
        deck.push_back(Card::FromString(id));
    }
    Game::ListExtensions::Shuffle(deck);
    std::array<TableModel::Hand, 4> hands;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        hands[i / 13].push_back(deck[i]);
    }
    return hands;
}

// One move as the hand history has it: a card, or none for a pass.
struct Move {
    SeatIndex seat;
    std::optional<Card> card;
    bool operator==(const Move&) const = default;
};

bool Apply(TableModel& model, const Move& move) {
    return (move.card ? model.Lay(move.seat, *move.card) : model.Pass(move.seat)).accepted;
}

// The process random source, as the table's robot rule draws from it.
struct ProcessRandom {
    int Range(int minInclusive, int maxExclusive) {
        return Game::RandomSource::Range(minInclusive, maxExclusive);
    }
};

TEST(RobotLevelTest, NamesParseAndKeptValuesMapBackWithNormalForAnythingElse) {
    const struct {
        RobotLevel level;
        const char* name;
        int kept;
    } levels[] = {
        {RobotLevel::EASY, "Easy", 0}, {RobotLevel::NORMAL, "Normal", 1}, {RobotLevel::HARD, "Hard", 2}};
    for (const auto& c : levels) {
        EXPECT_EQ(RobotLevelExtension::GetName(c.level), c.name);
        EXPECT_EQ(RobotLevelExtension::Parse(c.name), c.level);
        EXPECT_EQ(RobotLevelExtension::ToInt(c.level), c.kept);
        EXPECT_EQ(RobotLevelExtension::FromInt(c.kept), c.level);
    }
    EXPECT_EQ(RobotLevelExtension::Parse("hard"), RobotLevel::HARD);
    EXPECT_EQ(RobotLevelExtension::Parse("HARD"), RobotLevel::HARD);
    for (const char* bad : {"", "hardest", "1", "nor mal"}) {
        EXPECT_FALSE(RobotLevelExtension::Parse(bad).has_value()) << bad;
    }
    for (const int bad : {-1, 3, 99}) {
        EXPECT_EQ(RobotLevelExtension::FromInt(bad), RobotLevel::NORMAL) << bad;
    }
}

// Fifty seeded rounds, played once by the table model's robot choice and once
// on card sets from the same seed: the same moves, one for one, and the same points.
TEST(RoundPlayoutTest, PlaysTheRobotRuleMoveForMoveAsTheTableModelDoes) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Game::RandomSource::Seed(seed);
        const auto hands = ShuffledHands();
        TableModel model;
        model.Deal(hands, false);
        const SeatIndex opener = model.SeatToAct();
        std::vector<Move> byModel;
        while (model.IsPlaying()) {
            const Move move{model.SeatToAct(), model.RobotChoice(model.SeatToAct())};
            ASSERT_TRUE(Apply(model, move));
            byModel.push_back(move);
        }

        Game::RandomSource::Seed(seed);
        ShuffledHands();  // the same draws as before the model's round
        std::array<CardSet, 4> sets;
        for (std::size_t s = 0; s < 4; ++s) {
            sets[s] = CardSet::Of(hands[s]);
        }
        RoundPlayout round(sets, CardSet(), opener);
        ProcessRandom random;
        std::vector<Move> bySets;
        for (bool over = false; !over && bySets.size() <= byModel.size();) {
            const SeatIndex seat = round.SeatToAct();
            const CardSet choice = round.NormalChoice(random);
            if (choice.Empty()) {
                round.Pass();
                bySets.push_back({seat, std::nullopt});
            } else {
                bySets.push_back({seat, choice.First()});
                over = round.Lay(choice);
            }
        }
        EXPECT_EQ(bySets, byModel) << "seed " << seed;
        EXPECT_EQ(round.Points(), model.Points()) << "seed " << seed;
    }
}

// A table of positions: the opening, a seat with nothing to lay, a seat with
// one card that fits, and every position of twenty seeded rounds played at
// each level. Every choice is a card the table takes from the seat's hand,
// and a level passes exactly when nothing fits.
TEST(RobotLevelTest, EveryLevelLaysWhatTheTableTakesAndPassesOnlyWhenItMust) {
    const struct {
        const char* name;
        std::array<TableModel::Hand, 4> hands;
        std::vector<Move> before;
        std::optional<Card> only;  // the one card that may be laid; none: a pass
    } positions[] = {
        {"the opening",
         {Hand({"H-8", "S-7"}), Hand({"S-8", "H-7", "D-7"}), Hand({"H-9"}), Hand({"C-7"})},
         {},
         C("H-7")},
        {"nothing fits",
         {Hand({"D-2", "H-8"}), Hand({"H-7", "C-13"}), Hand({"D-1", "S-3"}), Hand({"S-7", "C-1"})},
         {{LEFT, C("H-7")}},
         std::nullopt},
        {"one card fits",
         {Hand({"D-2", "H-8"}), Hand({"H-7", "C-13"}), Hand({"D-1", "S-3", "H-6"}), Hand({"S-7", "C-1"})},
         {{LEFT, C("H-7")}},
         C("H-6")},
    };
    for (const auto& position : positions) {
        for (const RobotLevel level : LEVELS) {
            TableModel model;
            model.Deal(position.hands, false);
            for (const Move& move : position.before) {
                ASSERT_TRUE(Apply(model, move)) << position.name;
            }
            RobotPlayer player(level, 5);
            EXPECT_EQ(player.Choose(model, model.SeatToAct()), position.only)
                << position.name << " at " << RobotLevelExtension::GetName(level);
        }
    }
    for (const RobotLevel level : LEVELS) {
        std::array<RobotPlayer, 4> players = {RobotPlayer(level, 1), RobotPlayer(level, 2),
                                              RobotPlayer(level, 3), RobotPlayer(level, 4)};
        int decisions = 0;
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            Game::RandomSource::Seed(seed);
            TableModel model;
            model.Deal(ShuffledHands(), false);
            while (model.IsPlaying()) {
                const SeatIndex seat = model.SeatToAct();
                const CardSet playable = model.PlayableOf(seat);
                const std::optional<Card> choice = players[At(seat)].Choose(model, seat);
                ++decisions;
                EXPECT_EQ(choice.has_value(), !playable.Empty())
                    << RobotLevelExtension::GetName(level) << " seed " << seed;
                if (choice) {
                    EXPECT_TRUE(playable.Contains(*choice))
                        << RobotLevelExtension::GetName(level) << " chose " << choice->ToString();
                }
                ASSERT_TRUE(Apply(model, {seat, choice}));
            }
        }
        EXPECT_GE(decisions, 20 * 13);  // a round lasts at least one hand of thirteen
    }
}

// The easy robot picks at random, and a card with nothing of its own behind
// it four times as often: here the 8 of hearts (no higher heart held) over
// the 6 of hearts (the 5 behind it), four picks in five.
TEST(RobotLevelTest, TheEasyRobotPicksAtRandomMostlyACardThatLeadsNowhereForIt) {
    TableModel model;
    model.Deal({Hand({"H-8", "H-6", "H-5", "C-1"}), Hand({"H-7", "C-13"}), Hand({"D-1"}), Hand({"S-1"})},
               false);
    ASSERT_TRUE(model.Lay(LEFT, C("H-7")).accepted);
    ASSERT_TRUE(model.Pass(TOP).accepted);
    ASSERT_TRUE(model.Pass(RIGHT).accepted);
    RobotPlayer easy(RobotLevel::EASY, 9);
    int eights = 0;
    constexpr int PICKS = 4000;
    for (int i = 0; i < PICKS; ++i) {
        const std::optional<Card> choice = easy.Choose(model, BOTTOM);
        ASSERT_TRUE(choice == C("H-8") || choice == C("H-6"));
        eights += choice == C("H-8") ? 1 : 0;
    }
    // Expected 3200 with a standard deviation of about 25.
    EXPECT_NEAR(eights, PICKS * 4 / 5, 150);
}

// Twenty positions where the hard robot has more than one card to choose
// from, each asked of two robots with the same seed, three times over.
TEST(HardRobotTest, TheSameSeedAndPositionGiveTheSameCards) {
    int positions = 0;
    for (std::uint64_t seed = 1; positions < 20; ++seed) {
        Game::RandomSource::Seed(seed);
        TableModel model;
        model.Deal(ShuffledHands(), false);
        for (int turn = 0; turn < 12 && model.IsPlaying(); ++turn) {
            const SeatIndex seat = model.SeatToAct();
            ASSERT_TRUE(Apply(model, {seat, model.RobotChoice(seat)}));
        }
        const SeatView view = model.ViewOf(model.SeatToAct());
        if (!model.IsPlaying() || model.PlayableOf(view.seat).Count() < 2) {
            continue;
        }
        ++positions;
        HardRobotStrategy first(seed * 7);
        HardRobotStrategy second(seed * 7);
        for (int ask = 0; ask < 3; ++ask) {
            EXPECT_EQ(first.Choose(view), second.Choose(view)) << "seed " << seed << " ask " << ask;
        }
    }
}

// Pairs of positions with the same public history that differ only in cards
// the deciding seat cannot see (two unplayed cards swapped between two other
// seats, passes still true): the seat's view is the same, and so is the hard
// robot's card.
TEST(HardRobotTest, PositionsThatDifferOnlyInHiddenCardsGetTheSameCard) {
    int pairs = 0;
    for (std::uint64_t seed = 1; pairs < 30 && seed < 500; ++seed) {
        Game::RandomSource::Seed(seed);
        const auto hands = ShuffledHands();
        TableModel seen;
        seen.Deal(hands, false);
        std::vector<Move> history;
        const int turns = Game::RandomSource::Range(4, 24);
        for (int turn = 0; turn < turns && seen.IsPlaying(); ++turn) {
            const Move move{seen.SeatToAct(), seen.RobotChoice(seen.SeatToAct())};
            ASSERT_TRUE(Apply(seen, move));
            history.push_back(move);
        }
        const SeatIndex decider = seen.SeatToAct();
        if (!seen.IsPlaying() || seen.PlayableOf(decider).Count() < 2) {
            continue;
        }
        // Swap the first cards still held by the two seats after the decider.
        const SeatIndex a = SeatIndexExtension::GetNextTurn(decider);
        const SeatIndex b = SeatIndexExtension::GetNextTurn(a);
        const Card fromA = seen.HandOf(a).front();
        const Card fromB = seen.HandOf(b).front();
        auto swapped = hands;
        std::replace(swapped[At(a)].begin(), swapped[At(a)].end(), fromA, fromB);
        std::replace(swapped[At(b)].begin(), swapped[At(b)].end(), fromB, fromA);
        TableModel other;
        other.Deal(swapped, false);
        bool replayed = true;
        for (const Move& move : history) {
            replayed = replayed && Apply(other, move);
        }
        if (!replayed || other.SeatToAct() != decider) {
            continue;  // the swap would have let a seat lay where it passed
        }
        ++pairs;
        const SeatView view = seen.ViewOf(decider);
        const SeatView otherView = other.ViewOf(decider);
        EXPECT_EQ(view.hand, otherView.hand);
        EXPECT_EQ(view.laid, otherView.laid);
        EXPECT_EQ(view.handSizes, otherView.handSizes);
        EXPECT_EQ(view.lacks, otherView.lacks);
        RobotPlayer hard(RobotLevel::HARD, seed);
        RobotPlayer hardAgain(RobotLevel::HARD, seed);
        EXPECT_EQ(hard.Choose(seen, decider), hardAgain.Choose(other, decider)) << "seed " << seed;
    }
    EXPECT_EQ(pairs, 30);
}

// A sampled deal gives every unseen card to exactly one other seat, as many
// as each holds, and never a card to a seat whose pass showed it lacks it.
TEST(HiddenHandSamplerTest, DealsTheUnseenCardsByTheHandSizesAndThePasses) {
    TableModel model;
    Game::RandomSource::Seed(3);
    model.Deal(ShuffledHands(), false);
    int passes = 0;
    while (model.IsPlaying() && passes < 6) {
        const SeatIndex seat = model.SeatToAct();
        const std::optional<Card> choice = model.RobotChoice(seat);
        passes += choice ? 0 : 1;
        ASSERT_TRUE(Apply(model, {seat, choice}));
    }
    ASSERT_TRUE(model.IsPlaying());
    const SeatView view = model.ViewOf(model.SeatToAct());
    Game::RandomStream random(17);
    for (int sample = 0; sample < 200; ++sample) {
        const auto hands = HiddenHandSampler::Sample(view, random);
        CardSet all;
        for (const SeatIndex seat : ALL_SEATS) {
            const CardSet hand = hands[At(seat)];
            EXPECT_EQ(hand.Count(), view.handSizes[At(seat)]);
            EXPECT_TRUE((hand & all).Empty()) << "a card dealt twice";
            EXPECT_TRUE((hand & view.lacks[At(seat)]).Empty()) << "a card its pass ruled out";
            all |= hand;
        }
        EXPECT_EQ(hands[At(view.seat)], view.hand);
        EXPECT_EQ(all | view.laid, CardSet::Deck());
    }
    int lacking = 0;
    for (const SeatIndex seat : ALL_SEATS) {
        lacking += seat == view.seat ? 0 : (view.lacks[At(seat)] - view.laid).Count();
    }
    EXPECT_GT(lacking, 0) << "the passes should rule something out";
}

}  // namespace
}  // namespace Playing::Testing
