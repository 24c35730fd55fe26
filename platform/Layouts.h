#pragma once

// The engine's face for layout files, their check, and scenes.
// The game's folders include this header, not the room's own ones.
#include "platform/layouts/LayoutCheck.h"
#include "platform/layouts/LayoutLoader.h"
#include "platform/layouts/SceneManager.h"
