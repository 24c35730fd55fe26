#pragma once

// The engine's face for the HTTP client.
// The game's folders include this header, not the room's own ones.
#include "platform/net/HttpClient.h"
