#include "platform/sdl/SdlMemoryTrim.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void SdlMemoryTrim::MapLargeBuffers() {
#if defined(__GLIBC__)
    // The software renderer turns an image through a buffer of the turned
    // size that it makes and frees on every draw (up to about 700 KB for a
    // card at 2560 x 1440). Mapped, or given back from the heap's top each
    // time, it is faulted in and zeroed anew 52 times a frame while the cards
    // spin; below the threshold, with twice that kept free at the top, the
    // heap reuses it. Frames and the large pictures (felts, panels) are
    // bigger and still mapped.
    constexpr int LARGE_BUFFER_BYTES = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, LARGE_BUFFER_BYTES);
    mallopt(M_TRIM_THRESHOLD, 2 * LARGE_BUFFER_BYTES);
    // Every thread that allocates would otherwise get a heap of its own (the
    // pictures' decoding threads at start-up), each keeping up to the trim
    // threshold of freed memory for good: 1.8 MB more at the table, measured.
    // One thread does nearly all the allocating here; the others share its heap.
    mallopt(M_ARENA_MAX, 1);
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
