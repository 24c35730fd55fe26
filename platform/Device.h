#pragma once

// The engine's face for what the device offers and tells: facts, sound, vibration, the outside world, notices
// to the player. The game's folders include this header, not the room's own ones.
#include "platform/device/Audio.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/Haptics.h"
#include "platform/device/Outside.h"
#include "platform/device/UserNotice.h"
