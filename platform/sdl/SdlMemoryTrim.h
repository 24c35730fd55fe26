#pragma once

namespace platform {

// A window resize frees big buffers of the old size (the window's back
// buffers, the driver's copies) while smaller ones are made for the new size;
// the C library keeps the freed pages for later, so each resize would leave
// the process larger. Once resizing has stopped for a moment, the freed pages
// are handed back to the system, once.
class SdlMemoryTrim {
public:
    static constexpr double SETTLE_SECONDS = 0.25;
    // Pictures and frames are large buffers; left to itself the C library
    // raises its threshold for mapping such buffers each time one is freed,
    // and from then on keeps them on its heap, where freed ones stay resident.
    // A fixed threshold maps every large buffer, and freeing one gives its
    // pages back at once. All threads share one heap. Called once, before
    // the first picture is made and before any thread of ours starts.
    static void MapLargeBuffers();

    void NoteResize(double now) {
        mLastResize = now;
        mPending = true;
    }
    // Whether resizing stopped a moment ago and memory was not given back since.
    bool Settled(double now) const { return mPending && now - mLastResize >= SETTLE_SECONDS; }
    // Gives freed memory back when a resize has settled; true when it did.
    bool TrimIfSettled(double now);

private:
    double mLastResize = 0.0;
    bool mPending = false;
};

}  // namespace platform
