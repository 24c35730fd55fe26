/*
 * Mixes sounds in a growing buffer of float samples. AddTone and AddNoise lengthen the buffer when
 * needed and add to what is there, while the filters, fades and scaling rework the whole buffer in
 * place. A layer that needs its own filtering therefore has to be built in a separate buffer and
 * mixed in afterwards. Normalise belongs last, since each of the other steps can change the peak.
 */
#include "tools/asset-baker/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/asset-baker/Random.h"

namespace Tools {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float RELEASE = 0.012f;  // seconds a tone or burst takes to close at its end

float RaisedCosine(float t) {
    return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * std::clamp(t, 0.0f, 1.0f));
}

// Attack, exponential decay and a closing release, for time `t` into a sound of `length`.
float Envelope(float t, float attack, float decay, float length) {
    // Without an attack the sound starts at full strength, which also avoids dividing by zero.
    const float rise = attack > 0.0f ? RaisedCosine(t / attack) : 1.0f;
    // The fall begins once the attack is over and leaves about 37% after each further `decay`
    // seconds, which must not be zero.
    const float fall = std::exp(-std::max(0.0f, t - attack) / decay);
    // Counted back from the end: a 0.2 s sound starts to close at 0.188 s.
    const float close = RaisedCosine((length - t) / RELEASE);
    return rise * fall * close;
}

}  // namespace

void AddTone(Samples& into, float start, const Tone& tone) {
    const std::size_t first = SampleCount(start);
    const std::size_t count = SampleCount(tone.length);
    into.resize(std::max(into.size(), first + count), 0.0f);
    const float endFrequency = tone.endFrequency > 0.0f ? tone.endFrequency : tone.frequency;
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        // Glide geometrically: an even fall in pitch, not in Hz.
        const float frequency = tone.frequency * std::pow(endFrequency / tone.frequency, t / tone.length);
        // Adding up the phase step by step keeps the wave continuous while the frequency glides.
        // Wrapping at a full turn keeps the float precise and does not disturb the harmonics,
        // which are whole multiples.
        phase = std::fmod(phase + TWO_PI * frequency / SAMPLE_RATE, TWO_PI);
        const float wave = std::sin(phase) + tone.harmonic2 * std::sin(2.0f * phase) +
                           tone.harmonic3 * std::sin(3.0f * phase);
        into[first + i] += tone.level * wave * Envelope(t, tone.attack, tone.decay, tone.length);
    }
}

void AddNoise(Samples& into, float start, const NoiseBurst& burst, std::uint64_t seed) {
    const std::size_t first = SampleCount(start);
    const std::size_t count = SampleCount(burst.length);
    into.resize(std::max(into.size(), first + count), 0.0f);
    // A fresh generator per call: the same seed repeats the same noise, so layers that should
    // differ need different seeds.
    Random random(seed);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        into[first + i] +=
            burst.level * random.Signed() * Envelope(t, burst.attack, burst.decay, burst.length);
    }
}

void LowPass(Samples& samples, float cutoffHz) {
    const float k = 1.0f - std::exp(-TWO_PI * cutoffHz / SAMPLE_RATE);
    float state = 0.0f;
    for (float& s : samples) {
        state += k * (s - state);
        s = state;
    }
}

void HighPass(Samples& samples, float cutoffHz) {
    const float k = 1.0f - std::exp(-TWO_PI * cutoffHz / SAMPLE_RATE);
    float low = 0.0f;
    for (float& s : samples) {
        low += k * (s - low);
        // What the low pass would keep is taken away, leaving the fast changes.
        s -= low;
    }
}

void FadeEnds(Samples& samples, float fadeIn, float fadeOut) {
    // A sound shorter than its fade is faded over its whole length.
    const std::size_t in = std::min(samples.size(), SampleCount(fadeIn));
    const std::size_t out = std::min(samples.size(), SampleCount(fadeOut));
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] *= RaisedCosine(static_cast<float>(i) / static_cast<float>(in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples[samples.size() - 1 - i] *= RaisedCosine(static_cast<float>(i) / static_cast<float>(out));
    }
}

void Normalise(Samples& samples, float peakDbfs) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    // Silence has no peak to scale by and stays as it is.
    if (peak <= 0.0f) {
        return;
    }
    // For -6 the target is about 0.501, so a peak of 2 gives a gain of about 0.25.
    const float gain = std::pow(10.0f, peakDbfs / 20.0f) / peak;
    for (float& s : samples) {
        s *= gain;
    }
}

}  // namespace Tools
