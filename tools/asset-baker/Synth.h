// The few building blocks the sound effects are made of.
#pragma once

#include <cstdint>

#include "tools/asset-baker/Wave.h"

namespace Tools {

// A sine-based tone with a few harmonics, placed into `into` from `start` seconds on.
struct Tone {
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz at the end (0: steady)
    float harmonic2 = 0.0f;     // relative strength of the 2nd and 3rd harmonics
    float harmonic3 = 0.0f;
    float attack = 0.005f;  // seconds, raised-cosine rise
    float decay = 0.1f;     // seconds, exponential time constant
    float length = 0.2f;    // seconds, including a short release at the end
    float level = 1.0f;
};
void AddTone(Samples& into, float start, const Tone& tone);

// White noise from our fixed-seed generator, shaped by an attack and an exponential decay.
struct NoiseBurst {
    float attack = 0.001f;
    float decay = 0.01f;
    float length = 0.05f;
    float level = 1.0f;
};
void AddNoise(Samples& into, float start, const NoiseBurst& burst, std::uint64_t seed);

// One-pole filters, in place: enough to colour noise without ringing.
void LowPass(Samples& samples, float cutoffHz);
void HighPass(Samples& samples, float cutoffHz);

// Short raised-cosine fades at both ends, so playback never starts or stops with a click.
void FadeEnds(Samples& samples, float fadeIn, float fadeOut);
// Scales so the largest sample sits at `peakDbfs` (e.g. -6).
void Normalise(Samples& samples, float peakDbfs);

}  // namespace Tools
