// Sound: clip lengths with and without a sound device, the channel mechanics
// on SDL's dummy audio driver, which mixes in real time into nothing, and what
// reaches a speaker through SDL's disk driver, which writes the mix to a file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "common/core/MyLogger.h"
#include "platform/sdl/SdlMixer.h"
#include "platform/sdl/WavFile.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

// One generated clip: the length it is written with is also the length expected back. The same
// table serves the header reader and the driver, with and without a device.
struct WavCase {
    const char* name;
    double seconds;
    WavFormat format;
};

// The last format number is the size of an extra chunk. RIFF pads chunks to an even size, so 7
// bytes of data take up 8, and a reader that skips only 7 misses what follows.
const WavCase WAV_CASES[] = {
    {"mono 16-bit 44100", 0.5, {44100, 1, 16, 0}},
    {"stereo 16-bit 22050", 0.25, {22050, 2, 16, 0}},
    {"mono 8-bit 11025 after an odd-sized chunk", 1.0, {11025, 1, 8, 7}},
};

TEST(WavFileTest, LengthFollowsFromTheHeader) {
    TempFolder folder;
    for (const WavCase& c : WAV_CASES) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("clip.wav");
        ASSERT_TRUE(WriteSilentWav(path, c.seconds, c.format));
        const auto length = WavFile::ReadLengthSeconds(path);
        ASSERT_TRUE(length.has_value());
        EXPECT_NEAR(*length, c.seconds, 1e-4);
    }
}

TEST(WavFileTest, NoLengthForMissingOrForeignFiles) {
    TempFolder folder;
    EXPECT_FALSE(WavFile::ReadLengthSeconds(folder.File("missing.wav")).has_value());
    // A file that exists and can be read but is no WAV, so this failure comes from its content and
    // not from opening it.
    ASSERT_TRUE(WriteStripedPng(folder.File("image.png"), 4, 4, {{255, 255, 255, 255}}));
    EXPECT_FALSE(WavFile::ReadLengthSeconds(folder.File("image.png")).has_value());
}

std::unique_ptr<SdlDriver> CreateSilent() {
    return CreateOffscreen(16, 16);
}

// Null when this SDL has no dummy audio driver.
std::unique_ptr<SdlDriver> CreateWithDummyAudio() {
    // Has to be set before the driver is created, and stays set for the tests that run later in
    // this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlDriverOptions options = SdlDriverOptions::Offscreen(16, 16);
    options.audio = true;
    std::string error;
    auto driver = SdlDriver::Create(options, error);
    EXPECT_NE(driver, nullptr) << error;
    // A driver without sound is dropped, so callers have one null check for both a missing audio
    // driver and a failed creation; the latter has also been recorded as a test failure above.
    if (driver && !driver->HasSound()) {
        return nullptr;
    }
    return driver;
}

// Without a sound device the player reads one line, not the sound libraries' own.
TEST(SdlAudioDeviceTest, NoDeviceSaysOneLineThatSoundIsOff) {
    TempFolder folder;
    const std::string captured = folder.File("stderr.txt");
    // The first exists only on some machines and the second on none, so at least one pass checks
    // the message.
    for (const char* audioDriver : {"alsa", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        SdlDriverOptions options = SdlDriverOptions::Offscreen(16, 16);
        options.audio = true;
        // Empties what is already buffered, so that earlier output does not end up in the captured
        // file.
        std::fflush(stderr);
        // Keeps a second descriptor for the real stderr; dup2 below replaces the standard one, and
        // this copy is what brings it back.
        const int saved = dup(STDERR_FILENO);
        const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        dup2(file, STDERR_FILENO);
        // STDERR_FILENO now refers to the same open file, so this descriptor is no longer needed.
        close(file);
        std::string error;
        auto driver = SdlDriver::Create(options, error);
        // Text still buffered must reach the file before stderr is switched back.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        // Checked only now, because a failed assertion returns from the test and would otherwise
        // leave stderr redirected.
        ASSERT_NE(driver, nullptr) << error;
        if (driver->HasSound()) {
            continue;  // this machine has that device
        }
        std::ifstream in(captured);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Compares the whole text, so one extra line from a library fails the test as surely as a
        // missing message.
        EXPECT_EQ(text, "Sound is off: no audio device was found.\n") << audioDriver;
    }
    // Later tests in this process would otherwise inherit the driver name that does not exist.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlClipTest, LengthWithoutASoundDeviceComesFromTheFile) {
    TempFolder folder;
    const auto driver = CreateSilent();
    ASSERT_NE(driver, nullptr);
    ASSERT_FALSE(driver->HasSound());
    for (const WavCase& c : WAV_CASES) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".wav");
        ASSERT_TRUE(WriteSilentWav(path, c.seconds, c.format));
        const ClipInfo clip = driver->LoadClip(path);
        EXPECT_TRUE(clip.handle.IsValid());
        EXPECT_NEAR(clip.lengthSeconds, c.seconds, 1e-3);
    }
    // Silent channels still work as handles, so the game needs no special case.
    const ChannelHandle channel = driver->CreateChannel();
    EXPECT_TRUE(channel.IsValid());
    driver->Play(channel);
    // Play was accepted, yet nothing counts as sounding.
    EXPECT_FALSE(driver->Channels().SoundingOf(channel).clip);
}

TEST(SdlClipTest, LengthWithASoundDeviceComesFromTheConvertedSound) {
    TempFolder folder;
    const auto driver = CreateWithDummyAudio();
    if (!driver) {
        GTEST_SKIP() << "no dummy audio driver";
    }
    for (const WavCase& c : WAV_CASES) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".wav");
        ASSERT_TRUE(WriteSilentWav(path, c.seconds, c.format));
        const ClipInfo clip = driver->LoadClip(path);
        EXPECT_TRUE(clip.handle.IsValid());
        // Resampling to the device's rate may round by a sample or so.
        EXPECT_NEAR(clip.lengthSeconds, c.seconds, 1e-3);
    }
}

TEST(SdlClipTest, MissingClipIsInvalidEitherWay) {
    TempFolder folder;
    const std::string missing = folder.File("missing.wav");
    // Both factories share one signature, so the test can run the same checks on a silent driver
    // and on one with a device. A null from the second means there is nothing to test.
    for (auto create : {&CreateSilent, &CreateWithDummyAudio}) {
        const auto driver = create();
        if (!driver) {
            continue;
        }
        SCOPED_TRACE(driver->HasSound() ? "with sound" : "silent");
        // Made after the driver, so it can only catch what loading logs and not messages from the
        // start-up.
        LogCapture log;
        EXPECT_FALSE(driver->LoadClip(missing).handle.IsValid());
        EXPECT_TRUE(log.Contains(missing));
    }
}

// The loudest sample SDL's disk driver wrote while a square wave of amplitude
// 16000 played once on a channel at `volume`; nullopt without that driver.
// `afterFirstFrame`: the device opens once a frame was shown, the clip being
// loaded before that.
std::optional<int> PeakReachingTheDevice(TempFolder& folder, float volume, bool afterFirstFrame = false) {
    const std::string output = folder.File("device.raw");
    // Both variables are read by SDL, so they must be in place before the driver is created.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        SdlDriverOptions options = SdlDriverOptions::Offscreen(16, 16);
        options.audio = true;
        options.audioAfterFirstFrame = afterFirstFrame;
        std::string error;
        auto driver = SdlDriver::Create(options, error);
        if (!driver) {
            return std::nullopt;
        }
        EXPECT_TRUE(WriteSquareWav(folder.File("square.wav"), 0.2, 16000));
        // With `afterFirstFrame` the clip is loaded while no device is open yet, which is the case
        // that mode is there to cover.
        const ClipHandle square = driver->LoadClip(folder.File("square.wav")).handle;
        if (afterFirstFrame) {
            EXPECT_FALSE(driver->HasSound()) << "opened before the first frame";
            driver->BeginFrame({0, 0, 0, 255});
            driver->EndFrame();
            EXPECT_FALSE(driver->HasSound()) << "opened before the first frame was reported";
            // The device is still closed when the first frame has ended, so a second one is run to
            // give the driver its chance to open it.
            driver->BeginFrame({0, 0, 0, 255});
            driver->EndFrame();
        }
        if (!driver->HasSound()) {
            return std::nullopt;
        }
        const ChannelHandle channel = driver->CreateChannel();
        // Clip, volume, pitch and looping, in that order. Without looping the square wave plays
        // once.
        driver->SetChannel(channel, {square, volume, 1.0f, false});
        driver->Play(channel);
        // Twice the clip's 0.2 s, so all of it has been written before the driver is closed.
        SDL_Delay(400);  // the driver writes in real time
    }                    // closing the device flushes the file
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int peak = 0;
    // Two bytes make one sample; the bound i + 1 leaves out a last odd byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Low byte first. Going through uint8_t keeps a byte of 0x80 or more from being
        // sign-extended into the high half: 0x80 and 0x3E give 0x3E80, which is 16000.
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                      (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    // Stays 0 if the file is empty or holds only silence, which differs from the nullopt for no
    // device.
    return peak;
}

TEST(SdlSoundOutputTest, APlayedClipReachesTheDeviceAtTheChannelsVolume) {
    TempFolder folder;
    const auto full = PeakReachingTheDevice(folder, 1.0f);
    if (!full) {
        GTEST_SKIP() << "no disk audio driver";
    }
    // The first run has shown that the disk driver works, so from here on a missing result is a
    // failure and not a reason to skip.
    const auto half = PeakReachingTheDevice(folder, 0.5f);
    ASSERT_TRUE(half.has_value());
    EXPECT_NEAR(*full, 16000, 800);
    // Half the volume halves the amplitude of 16000. The margin of 800 is far smaller than the gap
    // between the two levels, so they cannot be confused.
    EXPECT_NEAR(*half, 8000, 800);
    // The program's window opens the device after its first frame: what was
    // loaded before is heard all the same.
    const auto late = PeakReachingTheDevice(folder, 1.0f, true);
    ASSERT_TRUE(late.has_value()) << "the device did not open after the first frame";
    EXPECT_NEAR(*late, 16000, 800);
}

// A long clip, so it is still playing when the test looks.
constexpr double LONG_CLIP_SECONDS = 5.0;

// Gives each test a driver on the dummy device, one long clip and one channel without a clip. The
// folder is declared first, so it is removed only after the driver is gone.
class SdlChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = CreateWithDummyAudio();
        if (!driver) {
            // Skipping in SetUp also keeps the test's body from running, so the tests may use the
            // driver without a check.
            GTEST_SKIP() << "no dummy audio driver";
        }
        ASSERT_TRUE(WriteSilentWav(folder.File("long.wav"), LONG_CLIP_SECONDS));
        clip = driver->LoadClip(folder.File("long.wav")).handle;
        ASSERT_TRUE(clip.IsValid());
        channel = driver->CreateChannel();
        ASSERT_TRUE(channel.IsValid());
    }

    // Asks the channel table what is sounding instead of listening to output, so the tests need no
    // delays.
    SdlChannels::Sounding Sounding(ChannelHandle of) const { return driver->Channels().SoundingOf(of); }

    TempFolder folder;
    std::unique_ptr<SdlDriver> driver;
    ClipHandle clip;
    ChannelHandle channel;
};

TEST_F(SdlChannelTest, PlayRestartsTheChannelsClipAndSettingsReachWhatPlays) {
    driver->SetChannel(channel, {clip, 0.5f, 1.0f, false});
    driver->Play(channel);
    driver->Play(channel);
    EXPECT_TRUE(Sounding(channel).clip);
    EXPECT_FLOAT_EQ(Sounding(channel).clipVolume, 0.5f);
    EXPECT_TRUE(Sounding(channel).oneShotVolumes.empty()) << "one sound, restarted, not two";
    // The clip is already playing: the new volume has to reach it without another Play.
    driver->SetChannel(channel, {clip, 0.25f, 1.0f, false});
    EXPECT_FLOAT_EQ(Sounding(channel).clipVolume, 0.25f);
    driver->Stop(channel);
    EXPECT_FALSE(Sounding(channel).clip);
}

TEST_F(SdlChannelTest, OneShotsOverlapTheClipAndEachOtherAtTheirOwnVolumeUpToABound) {
    driver->SetChannel(channel, {clip, 1.0f, 1.0f, false});
    driver->Play(channel);
    driver->PlayOneShot(channel, clip, 0.7f);
    driver->PlayOneShot(channel, clip, 0.6f);
    EXPECT_TRUE(Sounding(channel).clip);
    EXPECT_FLOAT_EQ(Sounding(channel).clipVolume, 1.0f);
    // Listed in the order they were started, which the check on the cut sound below relies on.
    EXPECT_EQ(Sounding(channel).oneShotVolumes, (std::vector<float>{0.7f, 0.6f}));

    // A Play neither cuts nor is cut by them.
    driver->Play(channel);
    EXPECT_EQ(Sounding(channel).oneShotVolumes.size(), 2u);

    // With all busy, a new one cuts the one that began first.
    for (std::size_t i = 0; i < SdlChannels::MAX_OVERLAYS - 1; ++i) {
        driver->PlayOneShot(channel, clip, 0.5f);
    }
    const std::vector<float> full = Sounding(channel).oneShotVolumes;
    ASSERT_EQ(full.size(), SdlChannels::MAX_OVERLAYS);
    EXPECT_FLOAT_EQ(full.front(), 0.6f) << "the 0.7 one began first and was cut";

    // Unlike Play, which leaves the one-shots alone, Stop ends the clip and the one-shots
    // together.
    driver->Stop(channel);
    EXPECT_FALSE(Sounding(channel).clip);
    EXPECT_TRUE(Sounding(channel).oneShotVolumes.empty());
}

TEST_F(SdlChannelTest, ChannelsDoNotShareTheirSounds) {
    const ChannelHandle other = driver->CreateChannel();
    driver->SetChannel(channel, {clip, 1.0f, 1.0f, false});
    driver->SetChannel(other, {clip, 1.0f, 1.0f, false});
    driver->Play(channel);
    driver->Play(other);
    driver->Stop(other);
    EXPECT_TRUE(Sounding(channel).clip);
    EXPECT_FALSE(Sounding(other).clip);
}

TEST_F(SdlChannelTest, NothingPlaysWithoutAClipOrOnAnUnknownChannel) {
    // The channel has not been given a clip yet, so there is nothing for Play to start.
    driver->Play(channel);
    driver->PlayOneShot(channel, ClipHandle{}, 1.0f);
    // This handle did not come from CreateChannel. The calls have to return without disturbing the
    // real channel.
    driver->Play(ChannelHandle{77});
    driver->PlayOneShot(ChannelHandle{77}, clip, 1.0f);
    EXPECT_FALSE(Sounding(channel).clip);
    EXPECT_TRUE(Sounding(channel).oneShotVolumes.empty());
}

// What the mixer writes: a sound at its volume and pitch, voices summed and
// clipped, a looping sound going round, a finished one silent.
TEST(SdlMixerTest, SumsItsVoicesAtTheirVolumeAndPitch) {
    // Four stereo frames: a ramp on the left, its negative on the right.
    const std::vector<std::int16_t> ramp{1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000};
    // The length counts stereo frames, not samples: 8 values make 4 frames. The clip points into
    // `ramp`, which must stay alive while a voice plays it.
    const SdlMixer::Clip clip{ramp.data(), 4};
    const struct {
        const char* what;
        std::vector<SdlMixer::Playing> voices;
        std::vector<std::int16_t> left;  // the first six frames' left samples
        bool stillPlaying;
    } cases[] = {
        {"as it is, then silence", {{1.0f, 1.0f, false}}, {1000, 2000, 3000, 4000, 0, 0}, false},
        {"at half volume", {{0.5f, 1.0f, false}}, {500, 1000, 1500, 2000, 0, 0}, false},
        {"an octave up, in half the time", {{1.0f, 2.0f, false}}, {1000, 3000, 0, 0, 0, 0}, false},
        {"half a step between frames", {{1.0f, 0.5f, false}}, {1000, 1500, 2000, 2500, 3000, 3500}, true},
        {"looping", {{1.0f, 1.0f, true}}, {1000, 2000, 3000, 4000, 1000, 2000}, true},
        {"two voices summed",
         {{1.0f, 1.0f, false}, {0.5f, 1.0f, false}},
         {1500, 3000, 4500, 6000, 0, 0},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SdlMixer mixer;
        std::vector<SdlMixer::VoiceId> voices;
        // A fresh mixer per case holds just these voices, started at frame 0 together.
        for (const SdlMixer::Playing& playing : c.voices) {
            voices.push_back(mixer.Start(clip, playing));
        }
        // Filled with 77 so that samples Mix failed to write would show; after a sound's end it
        // has to write real zeros.
        std::vector<std::int16_t> output(12, 77);
        // Six frames fill the 12 samples. At pitch 0.5 the fourth output frame lies at position
        // 1.5, between 2000 and 3000, and is mixed as 2500.
        mixer.Mix(output.data(), 6);
        for (std::size_t frame = 0; frame < 6; ++frame) {
            EXPECT_EQ(output[frame * 2], c.left[frame]) << "frame " << frame;
            // The right side is the left negated, so swapped or merged channels would fail here.
            EXPECT_EQ(output[frame * 2 + 1], static_cast<std::int16_t>(-c.left[frame])) << "frame " << frame;
        }
        // At pitch 0.5 six frames only reach position 3 of 4, so that voice is still playing; at
        // pitch 1 it has run out.
        EXPECT_EQ(mixer.IsPlaying(voices.front()), c.stillPlaying) << "a finished voice is gone";
    }

    const std::vector<std::int16_t> loud{30000, 30000};
    SdlMixer mixer;
    mixer.Start({loud.data(), 1}, {1.0f, 1.0f, false});
    mixer.Start({loud.data(), 1}, {1.0f, 1.0f, false});
    std::vector<std::int16_t> output(2);
    mixer.Mix(output.data(), 1);
    // The sum of 60000 does not fit into 16 bits; wrapping would turn it into -5536, a loud click
    // of the opposite sign.
    EXPECT_EQ(output[0], 32767) << "clipped, not wrapped round";
    // An id of 0 stands for no voice.
    EXPECT_EQ(mixer.Start({loud.data(), 0}, {}), 0u) << "an empty clip does not start";
}

}  // namespace
}  // namespace platform::testing
