#pragma once

namespace platform {

class Backend;

// The device's vibration motor: one short buzz, or nothing where there is none.
class Haptics {
public:
    explicit Haptics(Backend& backend) : mBackend(backend) {}
    void Vibrate();

private:
    Backend& mBackend;
};

}  // namespace platform
