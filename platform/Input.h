#pragma once

// The engine's face for keyboard screens and raw pointer handlers.
// The game's folders include this header, not the room's own ones.
#include "platform/input/KeyScope.h"
#include "platform/input/PointerHandlers.h"
