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

    void NoteResize(double now) {
        mLastResize = now;
        mPending = true;
    }
    // Gives freed memory back when a resize has settled; true when it did.
    bool TrimIfSettled(double now);

private:
    double mLastResize = 0.0;
    bool mPending = false;
};

}  // namespace platform
