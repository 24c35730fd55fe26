/*
 * Passes each buzz request straight on to the backend it was given.
 */
#include "platform/Haptics.h"

#include "platform/Backend.h"

namespace platform {

void Haptics::Vibrate() {
    mBackend.Vibrate();
}

}  // namespace platform
