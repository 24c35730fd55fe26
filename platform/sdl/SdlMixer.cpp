/*
 * Mixes the clips being played into interleaved 16-bit stereo. Start adds a voice, and each Mix
 * adds up the voices in floating point, moves them on by their pitch and drops those that reached
 * their end. A voice is known outside by its id alone, and an id whose voice is gone is simply not
 * found. Nothing here locks, so the caller must keep Mix from overlapping with calls that change
 * or look up voices.
 */
#include "platform/sdl/SdlMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// std::clamp would let a NaN through, and it would spoil the whole sum; it becomes the lowest
// value instead, which for a volume is silence.
float Clamped(float value, float low, float high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

// Pitches beyond these are inaudible or meaningless for a clip.
constexpr float LOWEST_PITCH = 0.05f;
constexpr float HIGHEST_PITCH = 8.0f;

// The pitch must stay above zero, because it is the step through the clip: at 0 a voice would
// never reach its end.
SdlMixer::Playing Sanitised(SdlMixer::Playing playing) {
    playing.volume = Clamped(playing.volume, 0.0f, 1.0f);
    playing.pitch = Clamped(playing.pitch, LOWEST_PITCH, HIGHEST_PITCH);
    return playing;
}

}  // namespace

// An empty clip gives the id 0 and no voice; Mix relies on this when it divides by the frame
// count. The samples are not copied, so they must outlive the voice.
SdlMixer::VoiceId SdlMixer::Start(const Clip& clip, const Playing& playing) {
    if (clip.frames == nullptr || clip.frameCount == 0) {
        return 0;
    }
    const VoiceId id = mNextId++;
    mVoices.push_back({id, clip, Sanitised(playing), 0.0});
    return id;
}

void SdlMixer::Stop(VoiceId voice) {
    std::erase_if(mVoices, [voice](const Voice& v) { return v.id == voice; });
}

void SdlMixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->playing.volume = Clamped(volume, 0.0f, 1.0f);
    }
}

void SdlMixer::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        v->playing.pitch = Clamped(pitch, LOWEST_PITCH, HIGHEST_PITCH);
    }
}

bool SdlMixer::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

float SdlMixer::VolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->playing.volume : 0.0f;
}

void SdlMixer::Mix(std::int16_t* output, std::size_t frameCount) {
    mSum.assign(frameCount * 2, 0.0f);  // allocates only when the device asks for more than before
    for (Voice& voice : mVoices) {
        const std::size_t count = voice.clip.frameCount;
        const std::int16_t* frames = voice.clip.frames;
        for (std::size_t out = 0; out < frameCount; ++out) {
            if (voice.position >= static_cast<double>(count)) {
                if (!voice.playing.loop) {
                    break;
                }
                // Keeping the remainder makes the loop seamless: at pitch 1.5 a clip of 4 frames
                // is read at 0, 1.5, 3 and then 4.5, which becomes 0.5.
                voice.position = std::fmod(voice.position, static_cast<double>(count));
            }
            // Between two frames of the clip the sound is interpolated; at pitch 1 it is the frame itself.
            const auto at = static_cast<std::size_t>(voice.position);
            const auto between = static_cast<float>(voice.position - static_cast<double>(at));
            // At position 2.25 the result is three quarters of frame 2 and one quarter of frame 3.
            // After the last frame a loop blends into frame 0, and a single play blends the frame
            // with itself, so nothing is read past the end.
            const std::size_t next = at + 1 < count ? at + 1 : (voice.playing.loop ? 0 : at);
            for (std::size_t side = 0; side < 2; ++side) {
                const float here = frames[at * 2 + side];
                const float there = frames[next * 2 + side];
                mSum[out * 2 + side] += (here + (there - here) * between) * voice.playing.volume;
            }
            voice.position += voice.playing.pitch;
        }
    }
    // Done after the loop, as erasing inside it would upset the iteration. A voice that ended with
    // this block's last frame goes now too.
    std::erase_if(mVoices, [](const Voice& voice) {
        return !voice.playing.loop && voice.position >= static_cast<double>(voice.clip.frameCount);
    });
    constexpr float LOUDEST = std::numeric_limits<std::int16_t>::max();
    constexpr float SOFTEST = std::numeric_limits<std::int16_t>::min();
    for (std::size_t i = 0; i < frameCount * 2; ++i) {
        // Two voices at 30000 add up to 60000, which does not fit 16 bits; it is held at 32767
        // before the conversion.
        output[i] = static_cast<std::int16_t>(std::lround(std::clamp(mSum[i], SOFTEST, LOUDEST)));
    }
}

SdlMixer::Voice* SdlMixer::Find(VoiceId voice) {
    const auto found =
        std::find_if(mVoices.begin(), mVoices.end(), [voice](const Voice& v) { return v.id == voice; });
    return found != mVoices.end() ? &*found : nullptr;
}

const SdlMixer::Voice* SdlMixer::Find(VoiceId voice) const {
    const auto found =
        std::find_if(mVoices.begin(), mVoices.end(), [voice](const Voice& v) { return v.id == voice; });
    return found != mVoices.end() ? &*found : nullptr;
}

}  // namespace platform
