#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/Elements.h"

namespace platform {
class Audio;
class Element;
class Haptics;
}  // namespace platform

namespace Game::Sounds {

enum class ESound : std::int32_t {
    Music = 0,
    ButtonClick = 1,
    CardDistribute = 2,
    CardThrow = 3,
    PlayerTurn = 4,
    WrongMoveNotification = 5,
};

std::string GetSoundName(ESound sound);

// One configured sound: the clip and how its channel plays it.
struct Sound {
    ESound name = ESound::ButtonClick;
    std::string clip;  // resource name of the clip
    float volume = 1.0f;
    float pitch = 1.0f;
    bool isLoop = false;
    platform::ChannelHandle source;  // created by the manager
    platform::ClipHandle loadedClip;
    float clipLength = 0.0f;
};

// Plays the game's sound effects and vibrates, each only while the player's
// "Sounds" or "Vibration" switch is on; both are read at every request, so a
// change in the menu takes effect at once. One instance, owned by the app.
class MySoundManager {
public:
    // `host` is the persistent element whose routines pace repeated plays.
    // The clips load now, or, given `loadWhen`, in the first frame in which it
    // answers true (the app's first picture does not wait for them); a sound
    // asked for before then loads them first.
    MySoundManager(platform::Audio& audio, platform::Haptics& haptics, platform::Element& host,
                   std::vector<Sound> sounds, std::function<bool()> loadWhen = {});
    ~MySoundManager();
    MySoundManager(const MySoundManager&) = delete;
    MySoundManager& operator=(const MySoundManager&) = delete;

    // The shared instance, or null before the app made one.
    static MySoundManager* Instance();
    // Every effect the game plays, with the baked clips.
    static std::vector<Sound> DefaultSounds();

    // Plays once, restarting the sound's channel if it still plays.
    void PlaySound(ESound sound);
    // Plays `times` times in a row, each overlapping the channel at 70 % of its
    // volume and spaced by the clip's length.
    void PlaySound(ESound sound, int times);
    void PlayButtonClickedSound() { PlaySound(ESound::ButtonClick); }
    void VibrateDevice();

    const std::vector<Sound>& sounds() const { return mSounds; }
    bool ClipsLoaded() const { return mClipsLoaded; }

private:
    // Loads every clip and makes its channel, once.
    void LoadClips();
    const Sound* Find(ESound sound);

    platform::Audio& mAudio;
    platform::Haptics& mHaptics;
    platform::ElementRef mHost;
    std::vector<Sound> mSounds;
    bool mClipsLoaded = false;
};

}  // namespace Game::Sounds
