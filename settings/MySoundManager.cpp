/*
 * A sound request checks the player's stored switch, finds the configured entry by its enum value
 * and hands that entry's channel to the audio object. Repeated plays run as a routine on the host
 * element instead, paced by the clip length noted at load time. One load fills in the clips and
 * channels; the constructor, a waiting routine or a lookup may trigger it, and a flag lets only
 * the first do the work. Audio and haptics are held by reference, so both must outlive the
 * manager.
 */
#include "settings/MySoundManager.h"

#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "platform/Device.h"
#include "platform/Elements.h"
#include "settings/LocalDataPreferenceManager.h"

namespace Game::Sounds {

namespace {

// The pointer is set to null on first use, so it does not depend on the order in which static
// objects are built. Returning a reference lets the constructor and destructor assign it.
MySoundManager*& TheInstance() {
    static MySoundManager* instance = nullptr;
    return instance;
}

constexpr float REPEAT_VOLUME = 0.7f;

// By value: the routine outlives the call.
platform::Routine PlayRepeated(platform::Audio* audio, platform::ChannelHandle channel,
                               platform::ClipHandle clip, float volume, float length, int times) {
    // With a length of 0.5 s and `times` 3, the plays start at about 0, 0.5 and 1.0 s. Zero or a
    // negative count plays nothing.
    for (int i = 0; i < times; ++i) {
        // For the default button click this gives 0.8 * 0.7 = 0.56.
        audio->PlayOneShot(channel, clip, volume * REPEAT_VOLUME);
        co_await platform::WaitSeconds(static_cast<double>(length));
    }
}

// By value: the routine outlives the call; the manager stops it when it goes.
platform::Routine LoadClipsWhen(std::function<bool()> ready, std::function<void()> load) {
    co_await platform::WaitUntil(std::move(ready));
    load();
}

}  // namespace

std::string GetSoundName(ESound sound) {
    switch (sound) {
        case ESound::Music:
            return "Music";
        case ESound::ButtonClick:
            return "ButtonClick";
        case ESound::CardDistribute:
            return "CardDistribute";
        case ESound::CardThrow:
            return "CardThrow";
        case ESound::PlayerTurn:
            return "PlayerTurn";
        case ESound::WrongMoveNotification:
            return "WrongMoveNotification";
    }
    // Reached only by a value outside the enum, so a cast 9 is named "9" in the log.
    return std::to_string(static_cast<std::int32_t>(sound));
}

MySoundManager::MySoundManager(platform::Audio& audio, platform::Haptics& haptics, platform::Element& host,
                               std::vector<Sound> sounds, std::function<bool()> loadWhen)
    : mAudio(audio), mHaptics(haptics), mHost(host.Ref()), mSounds(std::move(sounds)) {
    // The first manager alive stays the shared one; a second works but is not returned by
    // Instance().
    if (TheInstance() == nullptr) {
        TheInstance() = this;
    }
    // An empty function tests false, so leaving out the argument loads the clips at once.
    if (loadWhen) {
        host.StartRoutine(LoadClipsWhen(std::move(loadWhen), [this] { LoadClips(); }));
    } else {
        LoadClips();
    }
}

void MySoundManager::LoadClips() {
    if (mClipsLoaded) {
        return;
    }
    // Find calls this at every lookup, so later calls must end at the test above; otherwise each
    // sound would create another channel.
    mClipsLoaded = true;
    for (auto& sound : mSounds) {
        const platform::ClipInfo clip = mAudio.LoadClip(sound.clip);
        sound.loadedClip = clip.handle;
        sound.clipLength = clip.lengthSeconds;
        // Volume, pitch and looping are given to the channel here, which is why a single play
        // needs only the handle.
        sound.source = mAudio.CreateChannel({clip.handle, sound.volume, sound.pitch, sound.isLoop});
    }
}

MySoundManager::~MySoundManager() {
    // A manager that was not the shared one leaves the pointer alone when it goes.
    if (TheInstance() == this) {
        TheInstance() = nullptr;
    }
    // Repeated plays end with the manager.
    if (platform::Element* host = mHost.Get()) {
        // This also ends a clip load still waiting, whose callback holds `this`.
        host->StopAllRoutines();
    }
}

MySoundManager* MySoundManager::Instance() {
    return TheInstance();
}

std::vector<Sound> MySoundManager::DefaultSounds() {
    // Pitch and looping keep the defaults of Sound: 1.0 and no loop. Music has no entry in this
    // list, so asking for it logs "Music not found".
    auto sound = [](ESound name, const char* clip, float volume) {
        Sound entry;
        entry.name = name;
        entry.clip = clip;
        entry.volume = volume;
        return entry;
    };
    return {
        sound(ESound::ButtonClick, "Sounds/ButtonClick.wav", 0.8f),
        sound(ESound::CardDistribute, "Sounds/CardDistribute.wav", 0.9f),
        sound(ESound::CardThrow, "Sounds/CardThrow.wav", 1.0f),
        sound(ESound::PlayerTurn, "Sounds/PlayerTurn.wav", 0.8f),
        sound(ESound::WrongMoveNotification, "Sounds/WrongMoveNotification.wav", 0.8f),
    };
}

const Sound* MySoundManager::Find(ESound sound) {
    // Loading first means a returned entry has its channel and length even while the load
    // condition is still false. The list never changes size after construction, so the pointer
    // stays valid as long as the manager.
    LoadClips();
    for (const auto& entry : mSounds) {
        if (entry.name == sound) {
            return &entry;
        }
    }
    return nullptr;
}

void MySoundManager::PlaySound(ESound sound) {
    // Tested before the lookup, so with sounds off a request neither loads clips nor logs a
    // missing entry.
    if (!LocalDataPreferenceManager::GetBool(LocalDataPreferenceManager::KeySounds,
                                             LocalDataPreferenceManager::default_Sounds)) {
        return;
    }
    if (const Sound* entry = Find(sound)) {
        mAudio.Play(entry->source);
    } else {
        MyLogger::LogError(this, GetSoundName(sound) + " not found");
    }
}

void MySoundManager::PlaySound(ESound sound, int times) {
    if (!LocalDataPreferenceManager::GetBool(LocalDataPreferenceManager::KeySounds,
                                             LocalDataPreferenceManager::default_Sounds)) {
        return;
    }
    const Sound* entry = Find(sound);
    if (entry == nullptr) {
        MyLogger::LogError(this, fmt::format("{0} not found", GetSoundName(sound)));
        return;
    }
    // If the host element is gone, the request is dropped without a log line.
    if (platform::Element* host = mHost.Get()) {
        host->StartRoutine(
            PlayRepeated(&mAudio, entry->source, entry->loadedClip, entry->volume, entry->clipLength, times));
    }
}

void MySoundManager::VibrateDevice() {
    if (LocalDataPreferenceManager::GetBool(LocalDataPreferenceManager::KeyVibration,
                                            LocalDataPreferenceManager::default_Vibration)) {
        mHaptics.Vibrate();
    }
}

}  // namespace Game::Sounds
