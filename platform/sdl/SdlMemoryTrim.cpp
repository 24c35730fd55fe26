#include "platform/sdl/SdlMemoryTrim.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void SdlMemoryTrim::MapLargeBuffers() {
#if defined(__GLIBC__)
    constexpr int LARGE_BUFFER_BYTES = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, LARGE_BUFFER_BYTES);
#endif
}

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
