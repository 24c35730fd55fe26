// Translation of SDL events into the game's input events, and the way they
// travel through the driver's queue (including the event a wait takes).

#include <gtest/gtest.h>

#include "platform/sdl/SdlInput.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

// A window of 640 x 360 points on a display of double density.
const SdlInputGeometry HIGH_DENSITY{{640, 360}, {1280, 720}};

// Positions are in window points, as SDL reports them, not in drawable pixels. A `which` of 0
// stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID marks the event as one that SDL made up
// from a touch. Starting from a zeroed event keeps the unset fields the same on every run.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.which = which;
    return event;
}

// Unlike the mouse, SDL gives touch positions as fractions of the window, 0 to 1 on both axes, so
// 0.5 is the middle at whatever size. The default device is an ordinary touch device;
// SDL_MOUSE_TOUCHID marks a touch that SDL made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Builds presses, never releases. A `repeat` other than 0 marks the repeats the keyboard sends
// while a key is held, and `mod` carries the modifiers that were down at the time.
SDL_Event Key(SDL_Scancode scancode, SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The whole-number field is cut toward zero, as in 2.5 to 2, so a translation that read it instead
// of the precise one would show up in the fractional case.
SDL_Event Wheel(float preciseY, int mouseX = 0, int mouseY = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = preciseY;
    event.wheel.y = static_cast<Sint32>(preciseY);
    event.wheel.mouseX = mouseX;
    event.wheel.mouseY = mouseY;
    return event;
}

// For events whose type alone says enough; the rest of the event stays zero.
SDL_Event OfType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// Runs the events in order through the same `input` and gathers all the output in one list, so an
// event that is dropped shows as a smaller count. The finger being followed and the text input
// switch live in `input` and carry over from one call to the next.
std::vector<InputEvent> Translate(SdlInput& input, std::initializer_list<SDL_Event> events,
                                  const SdlInputGeometry& geometry = HIGH_DENSITY) {
    std::vector<InputEvent> out;
    for (const SDL_Event& event : events) {
        input.Translate(event, geometry, out);
    }
    return out;
}

// These checks do not stop the test, so callers first assert the number of events; indexing a list
// that is too short would be undefined.
void ExpectPointer(const InputEvent& event, InputEventType type, float x, float y) {
    EXPECT_EQ(event.type, type);
    EXPECT_FLOAT_EQ(event.x, x);
    EXPECT_FLOAT_EQ(event.y, y);
}

// The factor is drawable size over window size: 1280 / 640 = 2 across and 720 / 360 = 2 down, so
// the press at (100, 50) arrives at (200, 100).
TEST(SdlInputTest, MousePositionsAreScaledFromWindowPointsToDrawablePixels) {
    SdlInput input;
    const auto events =
        Translate(input, {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), MouseMotion(110, 60),
                          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 70)});
    ASSERT_EQ(events.size(), 3u);
    ExpectPointer(events[0], InputEventType::PointerDown, 200.0f, 100.0f);
    ExpectPointer(events[1], InputEventType::PointerMove, 220.0f, 120.0f);
    ExpectPointer(events[2], InputEventType::PointerUp, 240.0f, 140.0f);
}

// SDL can report one touch as mouse events as well, and one click as a touch. Taking both would
// make two pointers out of one gesture, so the imitation is dropped in either direction, for
// presses, moves and releases alike.
TEST(SdlInputTest, OtherButtonsAndMouseImitationsOfTouchAreDropped) {
    SdlInput input;
    const auto events =
        Translate(input, {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10),
                          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 10),
                          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID),
                          MouseMotion(12, 12, SDL_TOUCH_MOUSEID),
                          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID),
                          Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_TRUE(events.empty());
}

TEST(SdlInputTest, FirstFingerIsThePointerInDrawablePixels) {
    SdlInput input;
    // Eight events make five. Finger 7 goes down and becomes the pointer, finger 8 adds a cancel
    // when it lands, and its motions and its release yield nothing, not even after finger 7 has
    // lifted.
    const auto events =
        Translate(input, {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                          Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f),
                          Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), Finger(SDL_FINGERUP, 7, 1.0f, 1.0f),
                          // Now the other finger's events are still not the pointer's.
                          Finger(SDL_FINGERMOTION, 8, 0.3f, 0.3f), Finger(SDL_FINGERDOWN, 9, 0.0f, 0.0f)});
    ASSERT_EQ(events.size(), 5u);
    // Fractions are multiplied by the drawable size: 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    ExpectPointer(events[0], InputEventType::PointerDown, 640.0f, 180.0f);
    // The second finger coming down cancels the first one's press (no tap, no drop)...
    EXPECT_EQ(events[1].type, InputEventType::PointerCancel);
    // ... and only the first finger still speaks for the pointer.
    ExpectPointer(events[2], InputEventType::PointerMove, 960.0f, 360.0f);
    // A fraction of 1.0 gives the drawable size itself, one past the last pixel, so a pointer
    // position can lie just outside the pixel range.
    ExpectPointer(events[3], InputEventType::PointerUp, 1280.0f, 720.0f);
    // With finger 7 gone, the next finger to come down takes over as the pointer, although finger
    // 8 has been down in between.
    ExpectPointer(events[4], InputEventType::PointerDown, 0.0f, 0.0f);
}

// Going to the background counts as losing the focus. Either way the finger is forgotten, so the
// late release of finger 7 and the late motion of finger 8 yield nothing, and finger 8 can start a
// fresh press in between. That leaves four events out of six.
TEST(SdlInputTest, FocusLossReleasesTheFinger) {
    SdlInput input;
    const auto events =
        Translate(input, {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f),
                          OfType(SDL_APP_WILLENTERBACKGROUND), Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f)});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[1].type, InputEventType::FocusLost);
    ExpectPointer(events[2], InputEventType::PointerDown, 320.0f, 360.0f);
    EXPECT_EQ(events[3].type, InputEventType::FocusLost);
}

TEST(SdlInputTest, WheelTowardTheUserScrollsContentUp) {
    SdlInput input;
    // The sign is turned round on the way: -1 from the wheel becomes a scroll of 1. A wheel event
    // without vertical movement yields no event at all.
    const auto events = Translate(input, {Wheel(-1.0f), Wheel(2.5f), Wheel(0.0f)});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::Scroll);
    EXPECT_FLOAT_EQ(events[0].scrollY, 1.0f);
    EXPECT_FLOAT_EQ(events[1].scrollY, -2.5f);
    // What is under the mouse scrolls: the wheel says where it is, in drawable pixels.
    const auto at = Translate(input, {Wheel(-1.0f, 100, 50)});
    ASSERT_EQ(at.size(), 1u);
    ExpectPointer(at[0], InputEventType::Scroll, 200.0f, 100.0f);
}

TEST(SdlInputTest, EscapeAndTheDeviceBackKeyGoBackOncePerPress) {
    SdlInput input;
    // The second Escape is a repeat of the held key and is dropped; otherwise holding it would go
    // back through several screens. The letter A means nothing here.
    const auto events =
        Translate(input, {Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1),
                          Key(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK), Key(SDL_SCANCODE_A, SDLK_a)});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::Back);
    EXPECT_EQ(events[1].type, InputEventType::Back);
}

// Without a text field the keys of keyboard play: arrows repeat while held,
// the others act once a press. A text field takes them back, all but the keys
// that move the focus out of it (Tab, Shift+Tab, Up, Down).
TEST(SdlInputTest, GameKeysWhileNoTextInputIsOnAndTheFocusKeysAlways) {
    // `repeats` says whether a held key goes on sending events while text input is off;
    // `whileTyping` says whether the key is still a game key once text input is on. Tab appears
    // twice because Shift turns it into a different key.
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        GameKey key;
        bool repeats;
        bool whileTyping;
    } keys[] = {{SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, GameKey::Left, true, false},
                {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, GameKey::Right, true, false},
                {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, GameKey::Up, true, true},
                {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, GameKey::Down, true, true},
                {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, GameKey::Enter, false, false},
                {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, GameKey::Enter, false, false},
                {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, GameKey::Tab, false, true},
                {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, GameKey::BackTab, false, true},
                {SDL_SCANCODE_P, SDLK_p, KMOD_NONE, GameKey::P, false, false},
                {SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, GameKey::Undo, false, false}};
    SdlInput input;
    for (const auto& k : keys) {
        // One fresh press followed by one repeat: two events for the arrows, one for the keys that
        // act once per press.
        const auto events =
            Translate(input, {Key(k.scancode, k.sym, 0, k.mod), Key(k.scancode, k.sym, 1, k.mod)});
        ASSERT_EQ(events.size(), k.repeats ? 2u : 1u) << static_cast<int>(k.key);
        EXPECT_EQ(events[0].type, InputEventType::GameKey);
        EXPECT_EQ(events[0].gameKey, k.key);
    }
    EXPECT_TRUE(Translate(input, {Key(SDL_SCANCODE_A, SDLK_a)}).empty());
    EXPECT_TRUE(Translate(input, {Key(SDL_SCANCODE_A, SDLK_a, 0, KMOD_LCTRL)}).empty());
    EXPECT_TRUE(Translate(input, {Key(SDL_SCANCODE_Z, SDLK_z)}).empty()) << "z alone is no undo";
    // The switch stays on in `input` for all the calls that follow.
    input.SetTextInput(true);
    for (const auto& k : keys) {
        const auto events = Translate(input, {Key(k.scancode, k.sym, 0, k.mod)});
        // No event and an event of another type both count as "not a game key". Left, for one,
        // then arrives as an edit key. Testing for an empty list first keeps the index valid.
        const bool asGameKey = !events.empty() && events[0].type == InputEventType::GameKey;
        EXPECT_EQ(asGameKey, k.whileTyping) << static_cast<int>(k.key);
    }
}

TEST(SdlInputTest, EditingKeysAndTextOnlyWhileTextInputIsOn) {
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        EditKey key;
    } keys[] = {{SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, EditKey::Backspace},
                {SDL_SCANCODE_DELETE, SDLK_DELETE, EditKey::Delete},
                {SDL_SCANCODE_LEFT, SDLK_LEFT, EditKey::Left},
                {SDL_SCANCODE_RIGHT, SDLK_RIGHT, EditKey::Right},
                {SDL_SCANCODE_HOME, SDLK_HOME, EditKey::Home},
                {SDL_SCANCODE_END, SDLK_END, EditKey::End},
                {SDL_SCANCODE_RETURN, SDLK_RETURN, EditKey::Enter},
                {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, EditKey::Enter}};
    // SDL delivers typed characters in a fixed array inside the event, so the copy is bounded by
    // that array's size and ends with a zero.
    SDL_Event typed = OfType(SDL_TEXTINPUT);
    SDL_strlcpy(typed.text.text, "ab", sizeof typed.text.text);

    SdlInput input;
    for (const auto& k : keys) {
        // Some of these keys yield nothing while text input is off, so the inner loop may not run
        // at all; what matters is that no edit key comes out.
        for (const InputEvent& event : Translate(input, {Key(k.scancode, k.sym)})) {
            EXPECT_NE(event.type, InputEventType::EditKey);  // the arrows and Enter are game keys then
        }
    }
    EXPECT_TRUE(Translate(input, {typed}).empty());

    input.SetTextInput(true);
    for (const auto& k : keys) {
        // Held editing keys repeat, as in any text field.
        const auto events = Translate(input, {Key(k.scancode, k.sym), Key(k.scancode, k.sym, 1)});
        // Enter repeats here too, although as a game key it acts once per press.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, InputEventType::EditKey);
        EXPECT_EQ(events[0].key, k.key);
        EXPECT_EQ(events[1].key, k.key);
    }
    // The plain letter yields nothing as a key, because its character comes with the text event;
    // passing on both would enter it twice.
    EXPECT_TRUE(Translate(input, {Key(SDL_SCANCODE_A, SDLK_a)}).empty());
    // Ctrl+A selects all only with text input on; the game key test above expects nothing from it
    // with text input off.
    const auto selectAll = Translate(input, {Key(SDL_SCANCODE_A, SDLK_a, 0, KMOD_RCTRL)});
    ASSERT_EQ(selectAll.size(), 1u);
    EXPECT_EQ(selectAll[0].key, EditKey::SelectAll);
    const auto text = Translate(input, {typed});
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].type, InputEventType::TextInput);
    EXPECT_EQ(text[0].text, "ab");
}

TEST(SdlInputTest, WindowEventsAndOneQuitForAClosedWindow) {
    SdlInput input;
    // Closing the last window makes SDL send both a close event and SDL_QUIT, which must come out
    // as a single Quit. A moved window is of no interest, so five events make three.
    const auto events =
        Translate(input, {Window(SDL_WINDOWEVENT_SIZE_CHANGED), Window(SDL_WINDOWEVENT_MOVED),
                          Window(SDL_WINDOWEVENT_CLOSE), OfType(SDL_QUIT), Window(SDL_WINDOWEVENT_EXPOSED)});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::Resized);
    EXPECT_EQ(events[1].type, InputEventType::Quit);
    EXPECT_EQ(events[2].type, InputEventType::Exposed);
    // A quit request without a closed window must still get through, even after an earlier Quit
    // from the same `input`.
    EXPECT_EQ(Translate(input, {OfType(SDL_QUIT)}).size(), 1u);
}

// Ctrl+Q quits as closing the window does, once per press, in a text field
// too; Q alone is no key of the game. F11 is left to the window.
TEST(SdlInputTest, CtrlQQuitsOncePerPressAndF11IsTheWindowsOwn) {
    SdlInput input;
    const SDL_Event ctrlQ = Key(SDL_SCANCODE_Q, SDLK_q, 0, KMOD_LCTRL);
    // Demands exactly one event, so a Quit accompanied by anything else fails as well. It holds
    // `input` by reference, so the text input switch set between the calls takes effect.
    const auto quits = [&input](std::initializer_list<SDL_Event> events) {
        const auto out = Translate(input, events);
        return out.size() == 1 && out[0].type == InputEventType::Quit;
    };
    EXPECT_TRUE(quits({ctrlQ}));
    EXPECT_TRUE(quits({Key(SDL_SCANCODE_Q, SDLK_q, 0, KMOD_RCTRL)}));
    EXPECT_TRUE(Translate(input, {Key(SDL_SCANCODE_Q, SDLK_q, 1, KMOD_LCTRL)}).empty()) << "held";
    EXPECT_TRUE(Translate(input, {Key(SDL_SCANCODE_Q, SDLK_q)}).empty());
    input.SetTextInput(true);
    EXPECT_TRUE(quits({ctrlQ}));
    input.SetTextInput(false);

    const SDL_Event f11 = Key(SDL_SCANCODE_F11, SDLK_F11);
    // Asked of the raw SDL event and needing no state from `input`. Repeats are refused, since
    // holding F11 would otherwise flip the window back and forth.
    EXPECT_TRUE(SdlInput::TogglesFullScreen(f11));
    EXPECT_FALSE(SdlInput::TogglesFullScreen(Key(SDL_SCANCODE_F11, SDLK_F11, 1)));
    EXPECT_FALSE(SdlInput::TogglesFullScreen(Key(SDL_SCANCODE_F10, SDLK_F10)));
    EXPECT_FALSE(SdlInput::TogglesFullScreen(ctrlQ));
}

// Through SDL's own queue, on an offscreen driver (events need no display).
class EventQueueTest : public ::testing::Test {
protected:
    // Creating the driver may leave events of its own in the queue. They are drained here, because
    // the tests count exactly what they push. A failed assertion in this method makes gtest skip
    // the test body, so `driver` is not used while null.
    void SetUp() override {
        driver = CreateOffscreen(64, 64);
        ASSERT_NE(driver, nullptr);
        std::vector<InputEvent> stale;
        driver->PollEvents(stale);
    }

    std::unique_ptr<SdlDriver> driver;
};

TEST_F(EventQueueTest, PushedEventsArriveInOrder) {
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    SDL_Event move = MouseMotion(30, 40);
    SDL_Event quit = OfType(SDL_QUIT);
    for (SDL_Event* event : {&down, &move, &quit}) {
        // SDL_PushEvent returns 1 on success, 0 when a filter dropped the event and a negative
        // value on error, so comparing with 1 catches both ways of losing it.
        ASSERT_EQ(SDL_PushEvent(event), 1) << SDL_GetError();
    }
    std::vector<InputEvent> events;
    driver->PollEvents(events);
    ASSERT_EQ(events.size(), 3u);
    // Here window points and pixels are the same, so positions come through unscaled.
    ExpectPointer(events[0], InputEventType::PointerDown, 10.0f, 20.0f);
    ExpectPointer(events[1], InputEventType::PointerMove, 30.0f, 40.0f);
    EXPECT_EQ(events[2].type, InputEventType::Quit);
}

TEST_F(EventQueueTest, TheEventThatEndsAWaitIsDeliveredByTheNextPoll) {
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
    SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 8);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    driver->WaitForEvents(5.0);  // returns at once: events are waiting
    driver->WaitForEvents(5.0);  // and again: one is already taken
    std::vector<InputEvent> events;
    driver->PollEvents(events);
    // The event taken by the first wait has to come out ahead of the one still queued. Had a wait
    // lost an event, or the poll put them the other way round, these checks would fail.
    ASSERT_EQ(events.size(), 2u);
    ExpectPointer(events[0], InputEventType::PointerDown, 5.0f, 6.0f);
    ExpectPointer(events[1], InputEventType::PointerUp, 7.0f, 8.0f);

    driver->WaitForEvents(0.01);  // nothing comes
    // Polling appends, so the list must be emptied first or the two earlier events would still be
    // in it. Finding it empty afterwards also shows that the held event is not delivered a second
    // time.
    events.clear();
    driver->PollEvents(events);
    EXPECT_TRUE(events.empty());
}

TEST_F(EventQueueTest, PollAppendsToWhatTheCallerHas) {
    SDL_Event quit = OfType(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // Starts with one event already in the list, set to a type that differs from the pushed one,
    // so that clearing or overwriting it would be noticed.
    std::vector<InputEvent> events(1);
    events[0].type = InputEventType::Back;
    driver->PollEvents(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::Back);
    EXPECT_EQ(events[1].type, InputEventType::Quit);
}

}  // namespace
}  // namespace platform::testing
