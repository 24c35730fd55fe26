#pragma once

// The engine's face for time: the game clock, time lines, routines and the main-thread queue.
// The game's folders include this header, not the room's own ones.
#include "platform/routines/Clock.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/routines/Timeline.h"
