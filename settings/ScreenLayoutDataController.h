#pragma once

#include <functional>

#include "platform/DriverTypes.h"

namespace Game {

class TimerHelper;

// The screen's size in pixels, measured once, 2 s after start, and kept for
// the run (not updated on resize or rotation). 0 until measured. The app's
// services own the one measurement (GameServices::Screen()).
class ScreenLayoutDataController {
public:
    static constexpr float MEASURE_DELAY = 2.0f;

    float ScreenWidth = 0.0f;
    float ScreenHeight = 0.0f;

    // `screenSize` tells the size when asked (the game's drawable area).
    explicit ScreenLayoutDataController(std::function<platform::PixelSize()> screenSize);

    // Schedules the measurement (a delayed call on the persistent host).
    void Start(const TimerHelper& timers);
    void Calculate();

private:
    std::function<platform::PixelSize()> mScreenSize;
};

}  // namespace Game
