#include "tools/asset-baker/Sounds.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/asset-baker/Random.h"
#include "tools/asset-baker/Synth.h"

namespace Tools {
namespace {

constexpr float PEAK_DBFS = -6.0f;
constexpr std::uint64_t SOUND_SEED = 0x50D5'7EEDull;

void AddInto(Samples& into, const Samples& part) {
    into.resize(std::max(into.size(), part.size()), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i) {
        into[i] += part[i];
    }
}

Samples Finish(Samples s, float fadeOut) {
    FadeEnds(s, 0.0005f, fadeOut);
    Normalise(s, PEAK_DBFS);
    return s;
}

// A short, soft tick: a quickly dying high tone over a breath of bright noise.
Samples ButtonClick() {
    Samples s;
    AddTone(s, 0.0f,
            {.frequency = 1900.0f,
             .endFrequency = 1500.0f,
             .harmonic3 = 0.1f,
             .attack = 0.0008f,
             .decay = 0.006f,
             .length = 0.040f});
    Samples tick;
    AddNoise(tick, 0.0f, {.attack = 0.0003f, .decay = 0.0015f, .length = 0.012f, .level = 0.5f}, SOUND_SEED);
    HighPass(tick, 2500.0f);
    AddInto(s, tick);
    LowPass(s, 9000.0f);
    return Finish(s, 0.004f);
}

// A riffle: a quick run of card edges flicking past, swelling and fading, over a soft swish.
Samples CardDistribute() {
    constexpr float LENGTH = 0.25f;
    Samples flicks;
    Random timing(SOUND_SEED + 1);
    float t = 0.004f;
    for (int i = 0; t < LENGTH - 0.02f; ++i) {
        const float swell = std::min(1.0f, t / 0.07f) * std::min(1.0f, (LENGTH - t) / 0.1f);
        AddNoise(flicks, t,
                 {.attack = 0.0006f, .decay = 0.0035f, .length = 0.014f, .level = 0.35f + 0.65f * swell},
                 SOUND_SEED + 10 + static_cast<std::uint64_t>(i));
        t += 0.0155f + 0.003f * timing.Signed();
    }
    // Twice through the low pass: a steeper slope takes the hiss off the top.
    HighPass(flicks, 1400.0f);
    LowPass(flicks, 6500.0f);
    LowPass(flicks, 6500.0f);
    Samples swish;
    AddNoise(swish, 0.0f, {.attack = 0.06f, .decay = 0.12f, .length = LENGTH, .level = 0.45f},
             SOUND_SEED + 2);
    HighPass(swish, 500.0f);
    LowPass(swish, 2600.0f);
    AddInto(flicks, swish);
    flicks.resize(SampleCount(LENGTH), 0.0f);
    return Finish(flicks, 0.012f);
}

// A card landing on felt: a dull snap with a little body under it.
Samples CardThrow() {
    Samples snap;
    AddNoise(snap, 0.0f, {.attack = 0.0005f, .decay = 0.009f, .length = 0.07f}, SOUND_SEED + 3);
    HighPass(snap, 350.0f);
    LowPass(snap, 4200.0f);
    LowPass(snap, 4200.0f);
    AddTone(snap, 0.0f,
            {.frequency = 160.0f,
             .endFrequency = 85.0f,
             .attack = 0.001f,
             .decay = 0.028f,
             .length = 0.12f,
             .level = 0.5f});
    snap.resize(SampleCount(0.12f), 0.0f);
    return Finish(snap, 0.01f);
}

// Two bell-like notes a fourth apart, rising: it is your move.
Samples PlayerTurn() {
    Samples s;
    const Tone bell{.frequency = 987.77f,
                    .harmonic2 = 0.22f,
                    .harmonic3 = 0.06f,
                    .attack = 0.004f,
                    .decay = 0.09f,
                    .length = 0.2f};
    AddTone(s, 0.0f, bell);
    Tone high = bell;
    high.frequency = 1318.51f;
    high.decay = 0.11f;
    high.length = 0.24f;
    AddTone(s, 0.11f, high);
    s.resize(SampleCount(0.35f), 0.0f);
    return Finish(s, 0.02f);
}

// Two soft, falling tones: that move is not allowed.
Samples WrongMoveNotification() {
    Samples s;
    const Tone first{.frequency = 440.0f,
                     .harmonic2 = 0.12f,
                     .harmonic3 = 0.3f,
                     .attack = 0.01f,
                     .decay = 0.25f,
                     .length = 0.14f};
    AddTone(s, 0.0f, first);
    Tone second = first;
    second.frequency = 349.23f;
    second.length = 0.15f;
    AddTone(s, 0.15f, second);
    LowPass(s, 2500.0f);
    s.resize(SampleCount(0.30f), 0.0f);
    return Finish(s, 0.015f);
}

}  // namespace

void BakeSounds(OutputFolder& out) {
    out.SaveBytes("Sounds/ButtonClick.wav", EncodeWav(ButtonClick()));
    out.SaveBytes("Sounds/CardDistribute.wav", EncodeWav(CardDistribute()));
    out.SaveBytes("Sounds/CardThrow.wav", EncodeWav(CardThrow()));
    out.SaveBytes("Sounds/PlayerTurn.wav", EncodeWav(PlayerTurn()));
    out.SaveBytes("Sounds/WrongMoveNotification.wav", EncodeWav(WrongMoveNotification()));
}

}  // namespace Tools
