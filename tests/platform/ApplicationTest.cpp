/*
 * Drives the application through HeadlessApp: the tests push input, run frames or advance the
 * clock, then look at what the headless driver recorded. Together they cover the frame loop (when
 * it draws, how long it may sleep, when posted work runs, when preferences are written) and the
 * paths of taps, drags, the back key and typing to elements. Sound, vibration, opened addresses
 * and drawn text are checked through the driver's records. State is examined between frames, so
 * most steps need RunFrames, Advance or an input helper before their check.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/elements/Image.h"
#include "platform/files/FileUtil.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/LogRecorder.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/input/PointerHandlers.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"

namespace platform {
namespace {

// Ends after a single wait of the given length. While it waits, the loop has one known moment at
// which it must wake.
Routine WaitForever(double seconds) {
    co_await WaitSeconds(seconds);
}
// Asks for the next frame again and again, so as long as it runs the loop may sleep no longer than
// one frame.
Routine EveryFrame() {
    while (true) {
        co_await NextFrame();
    }
}

// The listener keeps the pointer, so the counter has to live for as long as the button can be
// clicked.
Element& AddButton(Element& parent, const std::string& name, Vector2 position, int* clicks) {
    Element& element = parent.AddChild(name);
    element.SetPosition(position);
    element.SetSize({200.0f, 80.0f});
    element.AddComponent<Button>().AddListener([clicks] { ++*clicks; });
    return element;
}

TEST(ApplicationTest, TapsReachElementsByNameAtAnyWindowSizeAndCoveredOnesAreReported) {
    for (const PixelSize window :
         {PixelSize{1920, 1080}, PixelSize{1280, 720}, PixelSize{2340, 1080}, PixelSize{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        HeadlessOptions options;
        options.drawable = window;
        HeadlessApp app(options);
        int clicks = 0;
        int covered = 0;
        AddButton(app.App().SceneRoot(), "PassButton", {700.0f, -400.0f}, &clicks);
        AddButton(app.App().SceneRoot(), "Hidden", {-700.0f, 400.0f}, &covered);
        // Added after "Hidden" at the same place and size, so it lies on top and takes the press.
        // Its listener is removed, so a click landing on it would not change `clicks`, which must
        // stay at 1.
        AddButton(app.App().SceneRoot(), "Cover", {-700.0f, 400.0f}, &clicks)
            .GetComponent<Button>()
            ->RemoveAllListeners();
        EXPECT_TRUE(app.Tap("PassButton"));
        EXPECT_EQ(clicks, 1);
        // Tap reports false both for a covered element and for a name that does not exist; the
        // count of 0 shows that the covered button got no click either.
        EXPECT_FALSE(app.Tap("Hidden"));
        EXPECT_EQ(covered, 0);
        EXPECT_FALSE(app.Tap("NoSuchButton"));
    }
}

TEST(ApplicationTest, TheBackKeyCountsForTheFrameItArrivedIn) {
    HeadlessApp app;
    app.RunFrames(1);
    EXPECT_FALSE(app.App().BackPressedThisFrame());
    app.PressBack();
    // Checked with no frame run in between: the flag must be up straight after PressBack, and the
    // next frame clears it.
    EXPECT_TRUE(app.App().BackPressedThisFrame());
    app.RunFrames(1);
    EXPECT_FALSE(app.App().BackPressedThisFrame());
}

TEST(ApplicationTest, DrawsOnlyFramesInWhichSomethingChanged) {
    HeadlessApp app;
    Element& panel = app.App().SceneRoot().AddChild("Panel");
    panel.AddComponent<Image>().SetColor(Color::FromBytes(0, 128, 0));
    app.RunFrames(1);
    const auto drawn = app.App().RenderedFrames();
    app.Advance(1.0);
    EXPECT_EQ(app.App().RenderedFrames(), drawn);
    panel.SetPosition({5.0f, 0.0f});
    // Two frames run but only one may be drawn: the move changes the picture once, and the frame
    // after it has nothing new.
    app.RunFrames(2);
    EXPECT_EQ(app.App().RenderedFrames(), drawn + 1);
    ASSERT_EQ(app.Driver().LastFrameRects().size(), 1u);
    // The left edge is the canvas centre at 960, plus the move of 5, less half the panel's width
    // of 50, which gives 915.
    EXPECT_FLOAT_EQ(app.Driver().LastFrameRects()[0].topLeft.x, 960.0f + 5.0f - 50.0f);
}

TEST(ApplicationTest, TheFirstFrameIsShownOnceDrawnOrAtOnceWhenNothingIsDrawn) {
    HeadlessApp drawn;
    EXPECT_FALSE(drawn.App().FirstFrameShown());
    drawn.App().SceneRoot().AddChild("Panel").AddComponent<Image>().SetColor(Color::FromBytes(0, 128, 0));
    drawn.RunFrames(1);
    ASSERT_EQ(drawn.App().RenderedFrames(), 1u);
    EXPECT_TRUE(drawn.App().FirstFrameShown());

    HeadlessOptions options;
    // With drawing off no frame will ever be drawn, so anything waiting for the first one would
    // wait forever unless it counts as shown at once.
    options.drawing = false;
    HeadlessApp undrawn(options);
    EXPECT_TRUE(undrawn.App().FirstFrameShown());
}

TEST(ApplicationTest, WithDrawingOffNothingIsDrawnAndPointersStillReachElements) {
    HeadlessOptions options;
    options.drawing = false;
    HeadlessApp app(options);
    Element& panel = app.App().SceneRoot().AddChild("Panel");
    panel.SetSize({200.0f, 100.0f});
    panel.AddComponent<Image>().SetColor(Color::FromBytes(0, 128, 0));
    int clicks = 0;
    panel.AddComponent<Button>().AddListener([&clicks] { ++clicks; });
    app.RunFrames(3);
    panel.SetPosition({300.0f, -200.0f});
    EXPECT_TRUE(app.Tap("Panel"));
    EXPECT_EQ(clicks, 1);
    // Both taps and layout must work without a drawn frame: the panel was moved just before the
    // tap, and the click still found it.
    EXPECT_EQ(app.App().RenderedFrames(), 0u);
    EXPECT_TRUE(app.Driver().LastFrameRects().empty());
}

// How each drag of a pressed card ended: true for a drop, false for one taken back.
struct DragEnds {
    std::vector<bool> drops;
    int taps = 0;
};

Element& AddDraggable(HeadlessApp& app, DragEnds& ends) {
    Element& card = app.App().SceneRoot().AddChild("Card");
    card.SetSize({200.0f, 200.0f});
    auto& handlers = card.AddComponent<PointerHandlers>();
    handlers.SetOnDrag([](const PointerEvent&) {});
    // An interrupted drag also ends through this handler, marked as cancelled, so each end adds
    // one entry: true for a drop, false otherwise.
    handlers.SetOnEndDrag([&ends](const PointerEvent& event) { ends.drops.push_back(!event.cancelled); });
    handlers.SetOnTap([&ends](const PointerEvent&) { ++ends.taps; });
    return card;
}

InputEvent Simple(InputEventType type) {
    InputEvent event;
    event.type = type;
    return event;
}

TEST(ApplicationTest, ADragIsTakenBackWithoutADropByEscapeASecondFingerALostFocusOrANewWindowSize) {
    struct Way {
        const char* name;
        std::function<void(HeadlessApp&)> interrupt;
    };
    const std::vector<Way> ways = {
        {"Escape", [](HeadlessApp& app) { app.PressBack(); }},
        {"second finger",
         [](HeadlessApp& app) {
             app.Driver().PushEvent(Simple(InputEventType::PointerCancel));
             app.RunFrames(1);
         }},
        {"focus lost",
         [](HeadlessApp& app) {
             app.Driver().PushEvent(Simple(InputEventType::FocusLost));
             app.RunFrames(1);
         }},
        {"window resized",
         [](HeadlessApp& app) {
             app.Resize({1280, 720});
         }},
        // The release happened outside the window and never arrived: the next press ends the drag.
        {"release lost",
         [](HeadlessApp& app) {
             // The card is 200 units wide around the centre, so this point lies well off it. The
             // new press can end the old drag but cannot start a tap on the card.
             app.PressAt({500.0f, 300.0f});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HeadlessApp app;
        DragEnds ends;
        AddDraggable(app, ends);
        app.PressAt({0.0f, 0.0f});
        // Sixty units are enough to turn the press into a drag; the assertion below makes sure of
        // it, since each interruption needs a drag to break off.
        app.MoveTo({60.0f, 0.0f});
        ASSERT_TRUE(app.App().Pointer().IsDragging());
        way.interrupt(app);
        EXPECT_FALSE(app.App().Pointer().IsDragging());
        EXPECT_EQ(ends.drops, std::vector<bool>{false});
        EXPECT_FALSE(app.App().BackPressedThisFrame());  // Escape took the drag back, not the screen
        // The late release finds no drag any more. It must add neither a second end nor a tap, so
        // the list still holds its single false.
        app.Release();
        EXPECT_EQ(ends.drops, std::vector<bool>{false});
        EXPECT_EQ(ends.taps, 0);
    }
    // Released in the window, the drag drops; Escape with nothing held still goes back.
    HeadlessApp app;
    DragEnds ends;
    AddDraggable(app, ends);
    EXPECT_TRUE(app.Drag("Card", {80.0f, 0.0f}));
    EXPECT_EQ(ends.drops, std::vector<bool>{true});
    app.PressBack();
    EXPECT_TRUE(app.App().BackPressedThisFrame());
}

TEST(ApplicationTest, APressStaysATapWithinAFingersWobbleOnAnyScreen) {
    // A desktop at 96 dpi keeps the least threshold; a dense phone in portrait
    // (the canvas shrunk to its width) needs more layout units for the same wobble.
    struct Screen {
        PixelSize drawable;
        float dpi;
    };
    for (const Screen screen : {Screen{{1920, 1080}, 96.0f}, Screen{{1080, 2340}, 420.0f}}) {
        SCOPED_TRACE(screen.dpi);
        HeadlessOptions options;
        options.drawable = screen.drawable;
        HeadlessApp app(options);
        app.Driver().SetDisplay(screen.drawable, screen.dpi);
        // The dpi is set after the app was built, so a resize, one pixel taller than the display
        // just set, follows before the scale and the drag threshold are read.
        app.Resize({screen.drawable.width, screen.drawable.height + 1});
        const float scale = app.App().View().scale;
        // Seven pixels of wobble, at this screen's density, in layout units.
        const float wobble = 7.0f * screen.dpi / 160.0f / scale;
        DragEnds ends;
        AddDraggable(app, ends);
        app.PressAt({0.0f, 0.0f});
        app.MoveTo({wobble, 0.0f});
        app.Release();
        EXPECT_EQ(ends.taps, 1);
        EXPECT_TRUE(ends.drops.empty());
        EXPECT_GE(app.App().Pointer().DragThreshold(), PointerDispatcher::DRAG_THRESHOLD);
    }
}

// Resumes only on a frame that brought input, so the counter tells how many such frames there
// were.
Routine CountInputFrames(int* frames) {
    while (true) {
        co_await NextInputFrame();
        ++*frames;
    }
}

TEST(ApplicationTest, TheFirstDrawnFrameIsReportedOnceToTheStartupBench) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Set before the app is built and removed after it is gone, so that only this app reports to
    // the pipe.
    setenv("PELLMARA_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
    {
        HeadlessApp app;
        Element& panel = app.App().SceneRoot().AddChild("Panel");
        panel.AddComponent<Image>().SetColor(Color::FromBytes(0, 128, 0));
        app.RunFrames(1);
        // Makes a second frame worth drawing; without it the test could not tell "reported once"
        // from "drawn once".
        panel.SetPosition({5.0f, 0.0f});
        app.RunFrames(1);
        ASSERT_EQ(app.App().RenderedFrames(), 2u);
    }
    unsetenv("PELLMARA_FIRST_FRAME_FD");
    // read returns 0 only when no write end is open. Left open, this one would keep the loop below
    // waiting for good.
    close(fds[1]);
    std::string written;
    char c = 0;
    while (read(fds[0], &c, 1) == 1) {
        written += c;
    }
    close(fds[0]);
    ASSERT_FALSE(written.empty());
    // The first line feed must also be the last character, which rules out a second line.
    EXPECT_EQ(written.find('\n'), written.size() - 1) << "one line: " << written;
    EXPECT_GT(std::stoll(written), 0);
}

TEST(ApplicationTest, AWaitForInputKeepsTheLoopAsleepAndRunsOnTheFrameWithInput) {
    HeadlessApp app;
    app.RunFrames(1);
    int frames = 0;
    app.GetStage().StartDetached(CountInputFrames(&frames));
    EXPECT_GE(app.App().IdleWaitSeconds(), 3600.0) << "asleep until an event: no periodic wake-up";
    app.RunFrames(3);
    EXPECT_EQ(frames, 0);
    app.PressBack();
    app.RunFrames(1);
    EXPECT_EQ(frames, 1);
    // Input counts for one frame only, so two more quiet frames must leave the count at 1.
    app.RunFrames(2);
    EXPECT_EQ(frames, 1);
}

TEST(ApplicationTest, WorkPostedFromAnotherThreadWakesTheSleepingLoop) {
    HeadlessApp app;
    bool ran = false;
    // Joined at once, so the post is over before the checks. It must wake the driver, or a
    // sleeping loop would leave the work lying until something else happened.
    std::thread([&app, &ran] { app.App().Post([&ran] { ran = true; }); }).join();
    EXPECT_EQ(app.Driver().WakeCount(), 1);
    app.RunFrames(1);
    EXPECT_TRUE(ran);
}

TEST(ApplicationTest, AnIdleLoopAsksToSleepUntilTheNextTimedWaitAndABusyOneOnlyForAFrame) {
    HeadlessApp app;
    app.RunFrames(1);
    ApplicationOptions defaults;
    EXPECT_DOUBLE_EQ(app.App().IdleWaitSeconds(), defaults.maxIdleWait);
    const RoutineId timed = app.GetStage().StartDetached(WaitForever(0.1));
    EXPECT_NEAR(app.App().IdleWaitSeconds(), 0.1, 1e-9);
    // Stopped first, so that the next figure comes from EveryFrame alone and not from what is left
    // of the 0.1 s wait.
    app.GetStage().Routines().Stop(timed);
    app.GetStage().StartDetached(EveryFrame());
    EXPECT_DOUBLE_EQ(app.App().IdleWaitSeconds(), defaults.frameInterval);
}

// The preferences a frame changes reach the file together once the frame is
// over: a game's end writes its statistics once, not once a key.
TEST(ApplicationTest, TheChangesOfAFrameReachThePreferenceFileInOneWriteAtItsEnd) {
    HeadlessApp app;
    app.RunFrames(1);
    PreferenceStore& preferences = app.App().Preferences();
    ASSERT_TRUE(preferences.Persistent());
    const std::string file = preferences.FilePath();
    std::string seenInTheFrame = "not run";
    // Posted work runs inside the frame, so reading the file here shows its state after both
    // changes but before the frame is over.
    app.App().Post([&] {
        preferences.SetInt("GamesPlayed", 4);
        preferences.SetInt("GamesWon", 2);
        seenInTheFrame = FileUtil::Read(file).value_or("");
    });
    app.RunFrames(1);
    EXPECT_EQ(seenInTheFrame.find("GamesPlayed"), std::string::npos) << seenInTheFrame;
    // A second store reads the folder afresh. Asking the first one would only show the values it
    // holds in memory.
    const PreferenceStore reloaded(app.DataFolder());
    EXPECT_EQ(reloaded.GetInt("GamesPlayed", 0), 4);
    EXPECT_EQ(reloaded.GetInt("GamesWon", 0), 2);
}

TEST(ApplicationTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    HeadlessApp app;
    std::vector<std::thread::id> ranOn;
    std::thread worker(
        [&app, &ranOn] { app.App().Post([&ranOn] { ranOn.push_back(std::this_thread::get_id()); }); });
    worker.join();
    // Still empty although the worker has finished: Post only queues the work, and the thread that
    // runs the frames carries it out.
    EXPECT_TRUE(ranOn.empty());
    app.RunFrames(1);
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
}

TEST(ApplicationTest, SoundsVibrationsAddressesAndSharedTextAreRecorded) {
    test::TempFolder assets;
    TestSupport::WriteSilentWav(assets / "Sounds/CardThrow.wav", 0.25, {8000, 1, 16, 0});
    HeadlessOptions options;
    options.assetFolder = assets.Path();
    HeadlessApp app(options);
    Audio& audio = app.App().GetAudio();
    const ClipInfo clip = audio.LoadClip("Sounds/CardThrow.wav");
    ASSERT_TRUE(clip.handle.IsValid());
    EXPECT_NEAR(clip.lengthSeconds, 0.25, 1e-6);
    EXPECT_FALSE(audio.LoadClip("Sounds/Missing.wav").handle.IsValid());

    const ChannelHandle channel = audio.CreateChannel({clip.handle, 0.8f, 1.0f, false});
    // Moves the clock off zero, so the recorded time of the first sound can be told from an unset
    // one.
    app.Advance(0.5);
    audio.Play(channel);
    // A one-shot is recorded with its own volume, not multiplied by the channel's: 0.56, where 0.8
    // * 0.56 would give 0.448.
    audio.PlayOneShot(channel, clip.handle, 0.56f);
    app.App().GetHaptics().Vibrate();
    app.App().GetOutside().OpenUrl("mailto:support@example.org");
    app.App().GetOutside().ShareText("Play Pellmara with me");

    // A reference to the driver's own list, so the size check after recording is switched off sees
    // anything that was still added.
    const auto& sounds = app.Driver().Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].kind, HeadlessDriver::SoundKind::Play);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.8f);
    EXPECT_NEAR(sounds[0].time, 0.5, 0.02);
    EXPECT_EQ(sounds[1].kind, HeadlessDriver::SoundKind::OneShot);
    EXPECT_FLOAT_EQ(sounds[1].volume, 0.56f);
    EXPECT_NE(sounds[1].clipPath.find("CardThrow.wav"), std::string::npos);
    EXPECT_EQ(app.Driver().Vibrations().size(), 1u);
    EXPECT_EQ(app.Driver().OpenedUrls(), (std::vector<std::string>{"mailto:support@example.org"}));
    EXPECT_EQ(app.Driver().Clipboard(), "Play Pellmara with me");

    // A long unattended run keeps nothing, so its memory does not grow with play.
    app.Driver().SetRecording(false);
    audio.Play(channel);
    audio.PlayOneShot(channel, clip.handle, 0.56f);
    audio.Stop(channel);
    app.App().GetHaptics().Vibrate();
    app.App().GetOutside().OpenUrl("https://example.org/privacy");
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(app.Driver().Vibrations().size(), 1u);
    EXPECT_EQ(app.Driver().OpenedUrls().size(), 1u);
}

TEST(ApplicationTest, TypingGoesToTheTappedFieldAndTheKeyboardFollowsTheFocus) {
    HeadlessApp app;
    Element& field = app.App().SceneRoot().AddChild("NameField");
    field.SetSize({400.0f, 80.0f});
    TextInput& input = field.AddComponent<TextInput>();
    input.SetCharacterLimit(4);
    EXPECT_TRUE(app.Tap("NameField"));
    EXPECT_TRUE(app.Driver().TextInputActive());
    // The limit cuts the name to "Alex", and the backspace then leaves "Ale". Were the letters
    // past the limit kept out of sight, the backspace would remove one of those instead.
    app.Type("Alexandra");
    app.PressKey(EditKey::Backspace);
    EXPECT_EQ(input.GetText(), "Ale");
    // The field reaches 40 units up from the centre, so this tap misses it. It takes the focus
    // away, and the "x" typed next must go nowhere.
    app.TapAt({0.0f, 400.0f});
    EXPECT_FALSE(app.Driver().TextInputActive());
    app.Type("x");
    EXPECT_EQ(input.GetText(), "Ale");
}

TEST(ApplicationTest, RichTextIsDrawnInRunsWithItsColoursAndUnderlines) {
    HeadlessApp app;
    Element& label = app.App().SceneRoot().AddChild("Consent");
    label.SetSize({1200.0f, 100.0f});
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(40.0f);
    // The tags split the sentence into three runs, before, inside and after the link, and none of
    // their text may be drawn.
    text.SetText("Read the <link=\"t\"><color=\"yellow\"><u>Terms</u></color></link>.");
    app.RunFrames(1);
    const auto& texts = app.Driver().LastFrameTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Read the ");
    EXPECT_EQ(texts[1].text, "Terms");
    EXPECT_EQ(texts[1].draw.color, Color::FromBytes(255, 255, 0));
    EXPECT_EQ(texts[1].pixelSize, 40);
    EXPECT_EQ(texts[2].text, ".");
    ASSERT_EQ(app.Driver().LastFrameRects().size(), 1u);  // the underline, as wide as "Terms"
    // Five letters at 20 units each, half the font size of 40, make the underline 100 wide.
    EXPECT_FLOAT_EQ(app.Driver().LastFrameRects()[0].size.x, 5 * 20.0f);
    EXPECT_FLOAT_EQ(app.Driver().LastFrameRects()[0].topLeft.x, texts[1].draw.topLeft.x);
}

// The driver's lines keep the title they were known by.
TEST(HeadlessDriverTest, ItsLinesKeepTheirTitle) {
    // Made before the driver, so it is already listening when the driver writes its line.
    LogRecorder logs;
    HeadlessDriver driver;
    EXPECT_FALSE(driver.SaveScreenshot("shot.png"));
    EXPECT_TRUE(logs.Contains("[HeadlessBackend]\nNo pixels to save without a window: shot.png"));
}

}  // namespace
}  // namespace platform
