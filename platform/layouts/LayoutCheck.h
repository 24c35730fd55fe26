#pragma once

#include "platform/layouts/LayoutLoader.h"
#include "platform/routines/Routine.h"

namespace platform {

// Verifies every layout file, one a frame from the frame after the first, so
// that a broken asset folder ends the program in its first seconds without
// holding back the first frame. Stops at the first failure.
Routine VerifyLayoutsInTurn(LayoutLoader* layouts);

}  // namespace platform
