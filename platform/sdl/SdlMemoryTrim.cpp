#include "platform/sdl/SdlMemoryTrim.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

bool SdlMemoryTrim::TrimIfSettled(double now) {
    if (!mPending || now - mLastResize < SETTLE_SECONDS) {
        return false;
    }
    mPending = false;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return true;
}

}  // namespace platform
