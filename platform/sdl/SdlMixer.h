#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The sounds playing at once, summed into the device's buffer on SDL's audio
// thread. A sound is a clip of interleaved 16-bit stereo frames at the
// device's rate, played from its start at a volume and a pitch (a pitch of 2
// plays it an octave higher, in half the time), once or looping. Callers on the
// game's thread hold the device's lock (SdlAudioDevice::Lock) around every call.
class SdlMixer {
public:
    struct Clip {
        const std::int16_t* frames = nullptr;  // left, right, left, right, …
        std::size_t frameCount = 0;
    };
    struct Playing {
        float volume = 1.0f;  // 0 … 1
        float pitch = 1.0f;   // > 0
        bool loop = false;
    };
    using VoiceId = std::uint64_t;  // 0 is none

    // Starts `clip`; none for an empty clip.
    VoiceId Start(const Clip& clip, const Playing& playing);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    // False once a voice has played to its end or was stopped.
    bool IsPlaying(VoiceId voice) const;
    // The volume a playing voice sounds at; none when it is not playing.
    float VolumeOf(VoiceId voice) const;

    // Fills `frameCount` stereo frames of `output` with the sum of the voices,
    // moving each along; voices that end are dropped. Audio thread.
    void Mix(std::int16_t* output, std::size_t frameCount);

private:
    struct Voice {
        VoiceId id = 0;
        Clip clip;
        Playing playing;
        double position = 0.0;  // in frames of the clip
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::vector<Voice> mVoices;
    std::vector<float> mSum;  // one frame's worth per output frame, kept between calls
    VoiceId mNextId = 1;
};

}  // namespace platform
