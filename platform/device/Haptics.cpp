/*
 * Passes the request for a buzz on to the driver and keeps no state.
 */
#include "platform/device/Haptics.h"

#include "platform/Driver.h"

namespace platform {

void Haptics::Vibrate() {
    mDriver.Vibrate();
}

}  // namespace platform
