#include "platform/sdl/SdlChannels.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "common/core/LogSink.h"
#include "common/core/MyLogger.h"

namespace platform {

namespace {

int MixerVolume(float volume) {
    if (std::isnan(volume)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlChannels::SdlChannels(const SdlAudioDevice& device, const SdlClips& clips)
    : mDevice(device), mClips(clips) {}

ChannelHandle SdlChannels::Create() {
    Channel channel;
    if (mDevice.IsOpen()) {
        channel.mixerChannel = AllocateMixerChannel();
        if (channel.mixerChannel < 0) {
            return {};
        }
        for (std::size_t i = 0; i < FIRST_OVERLAYS; ++i) {
            if (const int overlay = AllocateMixerChannel(); overlay >= 0) {
                channel.overlays.push_back({overlay});
            }
        }
    }
    mChannels.push_back(std::move(channel));
    return {static_cast<std::uint32_t>(mChannels.size())};
}

void SdlChannels::Set(ChannelHandle handle, const ChannelSettings& settings) {
    Channel* channel = Find(handle);
    if (!channel) {
        return;
    }
    channel->settings = settings;
    WarnOnceAboutPitch(settings.pitch);
    if (channel->mixerChannel >= 0) {
        Mix_Volume(channel->mixerChannel, MixerVolume(settings.volume));
    }
}

void SdlChannels::Play(ChannelHandle handle) {
    Channel* channel = Find(handle);
    if (!channel || channel->mixerChannel < 0) {
        return;
    }
    Mix_Chunk* chunk = mClips.Find(channel->settings.clip);
    if (!chunk) {
        return;
    }
    Mix_Volume(channel->mixerChannel, MixerVolume(channel->settings.volume));
    // On a named channel SDL2_mixer halts what plays there first: a restart.
    Mix_PlayChannel(channel->mixerChannel, chunk, channel->settings.loop ? -1 : 0);
}

void SdlChannels::Stop(ChannelHandle handle) {
    Channel* channel = Find(handle);
    if (!channel || channel->mixerChannel < 0) {
        return;
    }
    Mix_HaltChannel(channel->mixerChannel);
    for (const Overlay& overlay : channel->overlays) {
        Mix_HaltChannel(overlay.mixerChannel);
    }
}

void SdlChannels::PlayOneShot(ChannelHandle handle, ClipHandle clip, float volume) {
    Channel* channel = Find(handle);
    Mix_Chunk* chunk = mClips.Find(clip);
    if (!channel || !chunk || channel->mixerChannel < 0) {
        return;
    }
    Overlay* overlay = FreeOverlay(*channel);
    if (!overlay) {
        return;
    }
    overlay->startedAt = ++mOneShotsStarted;
    Mix_Volume(overlay->mixerChannel, MixerVolume(volume));
    Mix_PlayChannel(overlay->mixerChannel, chunk, 0);
}

std::vector<int> SdlChannels::MixerChannelsOf(ChannelHandle handle) const {
    const Channel* channel = Find(handle);
    if (!channel || channel->mixerChannel < 0) {
        return {};
    }
    std::vector<int> numbers{channel->mixerChannel};
    for (const Overlay& overlay : channel->overlays) {
        numbers.push_back(overlay.mixerChannel);
    }
    return numbers;
}

SdlChannels::Channel* SdlChannels::Find(ChannelHandle handle) {
    if (!handle.IsValid() || handle.id > mChannels.size()) {
        return nullptr;
    }
    return &mChannels[handle.id - 1];
}

const SdlChannels::Channel* SdlChannels::Find(ChannelHandle handle) const {
    if (!handle.IsValid() || handle.id > mChannels.size()) {
        return nullptr;
    }
    return &mChannels[handle.id - 1];
}

int SdlChannels::AllocateMixerChannel() {
    // Mixer channels are numbered 0 … n-1; a new one is appended at the end.
    if (Mix_AllocateChannels(mMixerChannels + 1) != mMixerChannels + 1) {
        Game::LogSink::Write(Game::LogLevel::Warning, "SdlChannels: the mixer has no more channels");
        return -1;
    }
    return mMixerChannels++;
}

SdlChannels::Overlay* SdlChannels::FreeOverlay(Channel& channel) {
    for (Overlay& overlay : channel.overlays) {
        if (Mix_Playing(overlay.mixerChannel) == 0) {
            return &overlay;
        }
    }
    if (channel.overlays.size() < MAX_OVERLAYS) {
        if (const int mixerChannel = AllocateMixerChannel(); mixerChannel >= 0) {
            channel.overlays.push_back({mixerChannel});
            return &channel.overlays.back();
        }
    }
    if (channel.overlays.empty()) {
        return nullptr;
    }
    // All busy and no room for more: cut the one-shot that began first.
    return &*std::min_element(channel.overlays.begin(), channel.overlays.end(),
                              [](const Overlay& a, const Overlay& b) { return a.startedAt < b.startedAt; });
}

void SdlChannels::WarnOnceAboutPitch(float pitch) {
    if (pitch == 1.0f || mPitchWarned) {
        return;
    }
    mPitchWarned = true;
    Game::MyLogger::LogWarning(this, "SDL2_mixer cannot change the pitch; clips play at pitch 1");
}

}  // namespace platform
