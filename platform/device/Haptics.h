#pragma once

namespace platform {

class Driver;

// The device's vibration motor: one short buzz, or nothing where there is none.
class Haptics {
public:
    explicit Haptics(Driver& driver) : mDriver(driver) {}
    void Vibrate();

private:
    Driver& mDriver;
};

}  // namespace platform
