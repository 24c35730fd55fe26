#pragma once

// The engine's face for the element tree: elements, their components, the stage, images.
// The game's folders include this header, not the room's own ones.
#include "platform/elements/Component.h"
#include "platform/elements/Element.h"
#include "platform/elements/ElementRef.h"
#include "platform/elements/Image.h"
#include "platform/elements/InputBlocker.h"
#include "platform/elements/Sprite.h"
#include "platform/elements/Stage.h"
