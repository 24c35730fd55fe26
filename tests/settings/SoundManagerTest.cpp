/*
 * Checks the sound manager by the play and vibration calls that reach the headless driver, with
 * times, channels and volumes. A single play restarts the sound's own channel, while a play with a
 * count makes one-shots spaced over later frames, so those tests must advance the app before they
 * look. The sound and vibration switches are read from the preferences at each request. Clips may
 * be loaded late, when a given condition holds or when a sound is first asked for.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"
#include "platform/headless/LogRecorder.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/MySoundManager.h"

namespace Game::Sounds {
namespace {

using P = LocalDataPreferenceManager;
using SoundKind = platform::HeadlessDriver::SoundKind;

// The store is set before the manager is built. One frame is then run and the driver's list
// cleared, so that a test sees only its own sounds. The manager is declared after the app and is
// therefore destroyed before the audio it uses.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        P::SetStore(&app.App().Preferences());
        manager = std::make_unique<MySoundManager>(app.App().GetAudio(), app.App().GetHaptics(),
                                                   app.App().PersistentRoot().AddChild("MySoundManager"),
                                                   MySoundManager::DefaultSounds());
        app.RunFrames(1);
        app.Driver().ClearSounds();
    }
    ~SoundManagerTest() override { P::SetStore(nullptr); }

    const auto& Sounds() { return app.Driver().Sounds(); }
    // Returns a reference, so a sound that is not configured, such as Music, has to throw.
    const Sound& Entry(ESound name) {
        for (const auto& s : manager->sounds()) {
            if (s.name == name)
                return s;
        }
        throw std::logic_error("not configured");
    }

    platform::HeadlessApp app;
    std::unique_ptr<MySoundManager> manager;
};

TEST_F(SoundManagerTest, EveryPlayedEffectHasABakedClip) {
    for (const auto& sound : manager->sounds()) {
        EXPECT_TRUE(sound.loadedClip.IsValid()) << sound.clip;
        EXPECT_GT(sound.clipLength, 0.0f) << sound.clip;
        EXPECT_TRUE(sound.source.IsValid()) << sound.clip;
    }
    EXPECT_EQ(MySoundManager::Instance(), manager.get());
}

TEST_F(SoundManagerTest, ReplayingRestartsTheSameChannel) {
    // The two calls are different ways to the same sound, so both must end on one channel.
    manager->PlaySound(ESound::ButtonClick);
    manager->PlayButtonClickedSound();
    ASSERT_EQ(Sounds().size(), 2u);
    for (const auto& event : Sounds()) {
        EXPECT_EQ(event.kind, SoundKind::Play) << "a restart, not an overlapping play";
        EXPECT_EQ(event.channel, Entry(ESound::ButtonClick).source);
    }
}

TEST_F(SoundManagerTest, RepeatedPlaysOverlapAtSeventyPercentSpacedByTheClipLength) {
    manager->PlaySound(ESound::CardDistribute, 2);
    // Long enough for the second play, which waits for the length of the clip.
    app.Advance(2.0);
    const Sound& entry = Entry(ESound::CardDistribute);
    ASSERT_EQ(Sounds().size(), 2u);
    for (const auto& event : Sounds()) {
        EXPECT_EQ(event.kind, SoundKind::OneShot);
        EXPECT_EQ(event.channel, entry.source);
        // One-shots overlap, so each is played at 0.7 of the entry's volume: an entry at 1.0 would
        // sound at 0.7.
        EXPECT_FLOAT_EQ(event.volume, entry.volume * 0.7f);
    }
    const double gap = Sounds()[1].time - Sounds()[0].time;
    // The small tolerance covers rounding between the float length and the double times.
    EXPECT_GE(gap, entry.clipLength - 1e-6);
    EXPECT_LT(gap, entry.clipLength + 0.05) << "the next play follows the clip's end within a frame or so";

    app.Driver().ClearSounds();
    // A count of zero must play nothing at all, rather than fall back to one play.
    manager->PlaySound(ESound::CardDistribute, 0);
    app.Advance(1.0);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(SoundManagerTest, SoundsOffPlaysNothingAndWritesNoMissingLine) {
    platform::LogRecorder log;
    P::SetBool(P::KeySounds, false);
    manager->PlaySound(ESound::CardThrow);
    manager->PlaySound(ESound::CardDistribute, 3);
    // Music has no entry, so the missing error line shows that the switch is checked before the
    // sound is looked up.
    manager->PlaySound(ESound::Music);
    // Repeated plays come later, so time has to pass before silence proves anything.
    app.Advance(2.0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(log.Contains("not found"));

    P::SetBool(P::KeySounds, true);  // read at every request: back on at once
    manager->PlaySound(ESound::CardThrow);
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(SoundManagerTest, AnUnconfiguredSoundOnlyWritesAnErrorLine) {
    platform::LogRecorder log;
    manager->PlaySound(ESound::Music);
    manager->PlaySound(ESound::Music, 2);
    app.Advance(0.5);
    EXPECT_TRUE(Sounds().empty());
    // One line for each request, not for each repetition: the second call asks for two plays but
    // adds one line.
    EXPECT_EQ(log.Count("Music not found"), 2);
}

// Builds its own manager, because the fixture's is made without a loading condition. Both ways of
// loading are run, each with a fresh app, and must end with the same clips loaded.
TEST(SoundManagerLoadingTest, ClipsWaitForTheirMomentUnlessASoundIsAskedForFirst) {
    for (const bool playFirst : {false, true}) {
        SCOPED_TRACE(playFirst ? "a sound asked for first" : "the moment comes");
        platform::HeadlessApp app;
        P::SetStore(&app.App().Preferences());
        bool ready = false;
        MySoundManager manager(app.App().GetAudio(), app.App().GetHaptics(),
                               app.App().PersistentRoot().AddChild("MySoundManager"),
                               MySoundManager::DefaultSounds(), [&ready] { return ready; });
        app.RunFrames(3);
        EXPECT_FALSE(manager.ClipsLoaded()) << "nothing is read before its moment";
        EXPECT_FALSE(manager.sounds().front().loadedClip.IsValid());
        if (playFirst) {
            // The condition still says no, yet the request has to load the clips at once and play
            // in the same call, with no frame in between.
            manager.PlaySound(ESound::CardThrow);
            ASSERT_EQ(app.Driver().Sounds().size(), 1u) << "the sound is not lost";
        } else {
            ready = true;
            app.RunFrames(2);
        }
        EXPECT_TRUE(manager.ClipsLoaded());
        // Asking for one sound loads the whole list, not just its own clip.
        for (const auto& sound : manager.sounds()) {
            EXPECT_TRUE(sound.loadedClip.IsValid()) << sound.clip;
            EXPECT_GT(sound.clipLength, 0.0f) << sound.clip;
        }
        // There is no fixture to do this, and the store dies with the app at the end of the round.
        P::SetStore(nullptr);
    }
}

TEST_F(SoundManagerTest, VibrationFollowsItsOwnSwitch) {
    manager->VibrateDevice();
    EXPECT_EQ(app.Driver().Vibrations().size(), 1u);
    P::SetBool(P::KeyVibration, false);
    manager->VibrateDevice();
    manager->PlaySound(ESound::PlayerTurn);
    // Still the one from before the switch went off: neither the direct call nor the turn sound
    // added another.
    EXPECT_EQ(app.Driver().Vibrations().size(), 1u);
    EXPECT_EQ(Sounds().size(), 1u) << "sounds do not depend on the vibration switch";
}

}  // namespace
}  // namespace Game::Sounds
