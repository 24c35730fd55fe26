/*
 * Checks how a bottom card reacts to touch, with the app run headless and its clock moved by hand.
 * Each test builds a CardFixture, which puts one element with both handlers into the scene; the
 * handlers are expected to ignore touch until SwitchOn has given them an index and enabled them.
 * Taps come either straight through OnTap with a chosen time or through the app's pointer, and the
 * outcome is read from the recorded indexes or the card's scale.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"
#include "timing/BottomCardAnimationHandler.h"
#include "timing/DoubleClickEventListener.h"

namespace Game {
namespace {

platform::PointerEvent TapAt(double time) {
    platform::PointerEvent event;
    event.time = time;
    return event;
}

struct CardFixture {
    // Declared first because members are built in this order: MakeCard needs the app, and both
    // handlers are added to the card.
    platform::HeadlessApp app;
    platform::Element& card;
    BottomCardAnimationHandler& feedback;
    DoubleClickEventListener& doubleTap;
    std::vector<int> doubleTaps;

    CardFixture()
        : card(MakeCard(app)),
          feedback(card.AddComponent<BottomCardAnimationHandler>()),
          doubleTap(card.AddComponent<DoubleClickEventListener>()) {
        // The callback keeps `this`, so a fixture must stay where it was built and not be copied
        // or moved.
        doubleTap.OnDoubleClick = [this](int index) { doubleTaps.push_back(index); };
    }

    void SwitchOn(int index) {
        feedback.indexInBottomCards = index;
        feedback.SetEnabled(true);
        doubleTap.SetIndex(index);
        doubleTap.SetEnabled(true);
    }

    static platform::Element& MakeCard(platform::HeadlessApp& app) {
        platform::Element& card = app.App().SceneRoot().AddChild("H-8");
        card.SetSize({193.0f, 242.0f});
        return card;
    }
};

TEST(DoubleClickEventListener, TwoTapsStrictlyWithinTheWindowMakeADoubleTap) {
    struct Case {
        const char* name;
        std::vector<double> taps;
        int expected;
    };
    // The window is open at its end. In doubles 5.3 - 5.0 and 2.3 - 2.0 both come out a little
    // below 0.3, so a plain subtraction tested with < 0.3 would count them; these rows expect no
    // double tap. The tap at 0.0 must not pair with a "last tap" time that merely starts at zero.
    const std::vector<Case> cases = {
        {"0.25 s apart", {5.0, 5.25}, 1},
        {"0.35 s apart", {5.0, 5.35}, 0},
        {"exactly 0.3 s apart", {5.0, 5.3}, 0},
        {"exactly 0.3 s apart, later", {2.0, 2.3}, 0},
        {"a third tap starts a new count", {5.0, 5.1, 5.2}, 1},
        {"four quick taps are two double taps", {5.0, 5.1, 5.2, 5.3}, 2},
        {"first tap right after start", {0.0, 0.5}, 0},
        {"slow then quick", {1.0, 1.5, 1.6}, 1},
    };
    for (const auto& c : cases) {
        CardFixture fixture;
        fixture.SwitchOn(2);
        for (double t : c.taps) {
            fixture.doubleTap.OnTap(TapAt(t));
        }
        EXPECT_EQ(static_cast<int>(fixture.doubleTaps.size()), c.expected) << c.name;
        for (int index : fixture.doubleTaps) {
            EXPECT_EQ(index, 2) << c.name;
        }
    }
}

TEST(DoubleClickEventListener, ADoubleTapThroughThePointerReachesTheHandler) {
    CardFixture fixture;
    fixture.SwitchOn(4);
    fixture.app.Advance(1.0);
    ASSERT_TRUE(fixture.app.Tap("H-8"));
    ASSERT_TRUE(fixture.app.Tap("H-8"));
    EXPECT_EQ(fixture.doubleTaps, std::vector<int>{4});
}

TEST(CardTouch, ASwitchedOffCardIgnoresTouchEntirely) {
    CardFixture fixture;  // as created: switched off, like a robot's card
    fixture.app.Advance(1.0);
    fixture.app.Tap("H-8");
    fixture.app.Tap("H-8");
    fixture.app.Press("H-8");
    fixture.app.Advance(0.5);
    EXPECT_TRUE(fixture.doubleTaps.empty());
    EXPECT_EQ(fixture.card.Scale(), 1.0f);
}

TEST(CardTouch, PressGrowsTheCardAndLiftingShrinksIt) {
    CardFixture fixture;
    fixture.SwitchOn(0);
    fixture.app.Advance(0.1);
    ASSERT_TRUE(fixture.app.Press("H-8"));
    // 0.07 s falls inside the growth; with the next 0.2 s, 0.27 s have passed and the scale must
    // be exactly 1.4, not just near it.
    fixture.app.Advance(0.07);
    const float halfway = fixture.card.Scale();
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 1.4f);
    fixture.app.Advance(0.2);
    EXPECT_EQ(fixture.card.Scale(), 1.4f);
    fixture.app.Release();
    fixture.app.Advance(0.3);
    EXPECT_EQ(fixture.card.Scale(), 1.0f);
}

}  // namespace
}  // namespace Game
