/*
 * Opens haptic device 0 at construction and plays one fixed rumble on it per call.
 */
#include "platform/sdl/SdlHaptics.h"

namespace platform {

namespace {

constexpr float RUMBLE_STRENGTH = 0.5f;
constexpr Uint32 RUMBLE_MILLISECONDS = 100;

}  // namespace

SdlHaptics::SdlHaptics(bool wanted) {
    if (!wanted || SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        return;
    }
    // Set before looking for a device, so the destructor also balances the init when none is
    // found.
    mSubsystemStarted = true;
    if (SDL_NumHaptics() <= 0) {
        return;
    }
    mHaptic.reset(SDL_HapticOpen(0));
    if (mHaptic && SDL_HapticRumbleInit(mHaptic.get()) != 0) {
        mHaptic.reset();
    }
}

SdlHaptics::~SdlHaptics() {
    // The device has to close before its subsystem quits.
    mHaptic.reset();
    if (mSubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::Vibrate() {
    if (mHaptic) {
        SDL_HapticRumblePlay(mHaptic.get(), RUMBLE_STRENGTH, RUMBLE_MILLISECONDS);
    }
}

}  // namespace platform
