// Sound: clip lengths with and without a sound device, the channel mechanics
// on SDL's dummy audio driver, which mixes in real time into nothing, and what
// reaches a speaker through SDL's disk driver, which writes the mix to a file.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "common/core/MyLogger.h"
#include "platform/sdl/WavFile.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace platform::testing {
namespace {

struct WavCase {
    const char* name;
    double seconds;
    WavFormat format;
};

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
    ASSERT_TRUE(WriteStripedPng(folder.File("image.png"), 4, 4, {{255, 255, 255, 255}}));
    EXPECT_FALSE(WavFile::ReadLengthSeconds(folder.File("image.png")).has_value());
}

std::unique_ptr<SdlBackend> CreateSilent() {
    return CreateOffscreen(16, 16);
}

// Null when this SDL has no dummy audio driver.
std::unique_ptr<SdlBackend> CreateWithDummyAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlBackendOptions options = SdlBackendOptions::Offscreen(16, 16);
    options.audio = true;
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    EXPECT_NE(backend, nullptr) << error;
    if (backend && !backend->HasSound()) {
        return nullptr;
    }
    return backend;
}

// Without a sound device the player reads one line, not the sound libraries' own.
TEST(SdlAudioDeviceTest, NoDeviceSaysOneLineThatSoundIsOff) {
    TempFolder folder;
    const std::string captured = folder.File("stderr.txt");
    for (const char* driver : {"alsa", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        SdlBackendOptions options = SdlBackendOptions::Offscreen(16, 16);
        options.audio = true;
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        dup2(file, STDERR_FILENO);
        close(file);
        std::string error;
        auto backend = SdlBackend::Create(options, error);
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        ASSERT_NE(backend, nullptr) << error;
        if (backend->HasSound()) {
            continue;  // this machine has that device
        }
        std::ifstream in(captured);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text, "Sound is off: no audio device was found.\n") << driver;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlClipTest, LengthWithoutASoundDeviceComesFromTheFile) {
    TempFolder folder;
    const auto backend = CreateSilent();
    ASSERT_NE(backend, nullptr);
    ASSERT_FALSE(backend->HasSound());
    for (const WavCase& c : WAV_CASES) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".wav");
        ASSERT_TRUE(WriteSilentWav(path, c.seconds, c.format));
        const ClipInfo clip = backend->LoadClip(path);
        EXPECT_TRUE(clip.handle.IsValid());
        EXPECT_NEAR(clip.lengthSeconds, c.seconds, 1e-3);
    }
    // Silent channels still work as handles, so the game needs no special case.
    const ChannelHandle channel = backend->CreateChannel();
    EXPECT_TRUE(channel.IsValid());
    EXPECT_TRUE(backend->Channels().MixerChannelsOf(channel).empty());
}

TEST(SdlClipTest, LengthWithASoundDeviceComesFromTheConvertedSound) {
    TempFolder folder;
    const auto backend = CreateWithDummyAudio();
    if (!backend) {
        GTEST_SKIP() << "no dummy audio driver";
    }
    for (const WavCase& c : WAV_CASES) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".wav");
        ASSERT_TRUE(WriteSilentWav(path, c.seconds, c.format));
        const ClipInfo clip = backend->LoadClip(path);
        EXPECT_TRUE(clip.handle.IsValid());
        // Resampling to the device's rate may round by a sample or so.
        EXPECT_NEAR(clip.lengthSeconds, c.seconds, 1e-3);
    }
}

TEST(SdlClipTest, MissingClipIsInvalidEitherWay) {
    TempFolder folder;
    const std::string missing = folder.File("missing.wav");
    for (auto create : {&CreateSilent, &CreateWithDummyAudio}) {
        const auto backend = create();
        if (!backend) {
            continue;
        }
        SCOPED_TRACE(backend->HasSound() ? "with sound" : "silent");
        LogCapture log;
        EXPECT_FALSE(backend->LoadClip(missing).handle.IsValid());
        EXPECT_TRUE(log.Contains(missing));
    }
}

// The loudest sample SDL's disk driver wrote while a square wave of amplitude
// 16000 played once on a channel at `volume`; nullopt without that driver.
std::optional<int> PeakReachingTheDevice(TempFolder& folder, float volume) {
    const std::string output = folder.File("device.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        SdlBackendOptions options = SdlBackendOptions::Offscreen(16, 16);
        options.audio = true;
        std::string error;
        auto backend = SdlBackend::Create(options, error);
        if (!backend || !backend->HasSound()) {
            return std::nullopt;
        }
        EXPECT_TRUE(WriteSquareWav(folder.File("square.wav"), 0.2, 16000));
        const ClipHandle square = backend->LoadClip(folder.File("square.wav")).handle;
        const ChannelHandle channel = backend->CreateChannel();
        backend->SetChannel(channel, {square, volume, 1.0f, false});
        backend->Play(channel);
        SDL_Delay(400);  // the driver writes in real time
    }                    // closing the device flushes the file
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int peak = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                      (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

TEST(SdlSoundOutputTest, APlayedClipReachesTheDeviceAtTheChannelsVolume) {
    TempFolder folder;
    const auto full = PeakReachingTheDevice(folder, 1.0f);
    if (!full) {
        GTEST_SKIP() << "no disk audio driver";
    }
    const auto half = PeakReachingTheDevice(folder, 0.5f);
    ASSERT_TRUE(half.has_value());
    EXPECT_NEAR(*full, 16000, 800);
    EXPECT_NEAR(*half, 8000, 800);
}

// A long clip, so it is still playing when the test looks.
constexpr double LONG_CLIP_SECONDS = 5.0;

class SdlChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = CreateWithDummyAudio();
        if (!backend) {
            GTEST_SKIP() << "no dummy audio driver";
        }
        ASSERT_TRUE(WriteSilentWav(folder.File("long.wav"), LONG_CLIP_SECONDS));
        clip = backend->LoadClip(folder.File("long.wav")).handle;
        ASSERT_TRUE(clip.IsValid());
        channel = backend->CreateChannel();
        ASSERT_TRUE(channel.IsValid());
        mixer = backend->Channels().MixerChannelsOf(channel);
        ASSERT_EQ(mixer.size(), 1 + SdlChannels::FIRST_OVERLAYS);
    }

    // Which of the channel's mixer channels play, its own first.
    std::vector<bool> Playing() const {
        std::vector<bool> playing;
        for (const int number : backend->Channels().MixerChannelsOf(channel)) {
            playing.push_back(Mix_Playing(number) != 0);
        }
        return playing;
    }

    TempFolder folder;
    std::unique_ptr<SdlBackend> backend;
    ClipHandle clip;
    ChannelHandle channel;
    std::vector<int> mixer;
};

TEST_F(SdlChannelTest, PlayRestartsOnTheChannelsOwnMixerChannel) {
    backend->SetChannel(channel, {clip, 0.5f, 1.0f, false});
    EXPECT_EQ(Mix_Volume(mixer[0], -1), 64);
    backend->Play(channel);
    backend->Play(channel);
    EXPECT_EQ(Playing(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Mix_Playing(-1), 1);  // one sound, restarted, not two
    backend->Stop(channel);
    EXPECT_EQ(Playing(), (std::vector<bool>{false, false, false}));
}

TEST_F(SdlChannelTest, OneShotsOverlapTheClipAndEachOtherAtTheirOwnVolume) {
    backend->SetChannel(channel, {clip, 1.0f, 1.0f, false});
    backend->Play(channel);
    backend->PlayOneShot(channel, clip, 0.7f);
    backend->PlayOneShot(channel, clip, 0.7f);
    EXPECT_EQ(Playing(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Mix_Volume(mixer[0], -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(mixer[1], -1), 90);  // 0.7 x 128
    EXPECT_EQ(Mix_Volume(mixer[2], -1), 90);

    // A Play neither cuts nor is cut by them.
    backend->Play(channel);
    EXPECT_EQ(Playing(), (std::vector<bool>{true, true, true}));

    // With all busy the pool grows, up to its bound.
    for (std::size_t i = 0; i < SdlChannels::MAX_OVERLAYS; ++i) {
        backend->PlayOneShot(channel, clip, 0.7f);
    }
    EXPECT_EQ(backend->Channels().MixerChannelsOf(channel).size(), 1 + SdlChannels::MAX_OVERLAYS);
    EXPECT_EQ(Mix_Playing(-1), static_cast<int>(1 + SdlChannels::MAX_OVERLAYS));

    backend->Stop(channel);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlChannelTest, ChannelsDoNotShareMixerChannels) {
    const ChannelHandle other = backend->CreateChannel();
    backend->SetChannel(channel, {clip, 1.0f, 1.0f, false});
    backend->SetChannel(other, {clip, 1.0f, 1.0f, false});
    backend->Play(channel);
    backend->Play(other);
    EXPECT_EQ(Mix_Playing(-1), 2);
    backend->Stop(other);
    EXPECT_EQ(Playing(), (std::vector<bool>{true, false, false}));
}

TEST_F(SdlChannelTest, NothingPlaysWithoutAClipOrOnAnUnknownChannel) {
    backend->Play(channel);
    backend->PlayOneShot(channel, ClipHandle{}, 1.0f);
    backend->Play(ChannelHandle{77});
    backend->PlayOneShot(ChannelHandle{77}, clip, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlChannelTest, PitchIsPlayedAtOneAndSaidOnce) {
    int warnings = 0;
    Game::MyLogger::SetPrintSwitch([] { return true; });
    Game::LogSink::SetWriter([&warnings](Game::LogLevel, const std::string& text) {
        warnings += text.find("pitch") != std::string::npos ? 1 : 0;
    });
    backend->SetChannel(channel, {clip, 1.0f, 1.5f, false});
    backend->SetChannel(channel, {clip, 1.0f, 0.8f, false});
    backend->Play(channel);
    Game::LogSink::SetWriter({});
    Game::MyLogger::SetPrintSwitch({});
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(Playing()[0], true);
}

}  // namespace
}  // namespace platform::testing
