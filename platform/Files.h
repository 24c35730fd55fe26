#pragma once

// The engine's face for the data folder, durable files, preferences and the packaged assets.
// The game's folders include this header, not the room's own ones.
#include "platform/files/DataFolder.h"
#include "platform/files/FileUtil.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/Resources.h"
