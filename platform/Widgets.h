#pragma once

// The engine's face for what screens are made of: buttons, toggles, texts, text fields, scroll areas.
// The game's folders include this header, not the room's own ones.
#include "platform/text/RichText.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollArea.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
