/*
 * Start hands Calculate to the timer helper, and Calculate asks the injected size function and
 * copies its answer into the public fields.
 */
#include "settings/ScreenLayoutDataController.h"

#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "timing/TimerHelper.h"

namespace Game {

ScreenLayoutDataController::ScreenLayoutDataController(std::function<platform::PixelSize()> screenSize)
    : mScreenSize(std::move(screenSize)) {}

void ScreenLayoutDataController::Start(const TimerHelper& timers) {
    // The measuring controller lives as long as the app, so `this` outlives the call.
    timers.CallAfterDelay(MEASURE_DELAY, [this] { Calculate(); });
}

void ScreenLayoutDataController::Calculate() {
    // Calling an empty std::function would throw, so without a size source a default PixelSize is
    // used instead. Calling Calculate again overwrites the earlier measurement.
    const platform::PixelSize size = mScreenSize ? mScreenSize() : platform::PixelSize{};
    ScreenWidth = static_cast<float>(size.width);
    ScreenHeight = static_cast<float>(size.height);
    MyLogger::LogWarning(
        this, [&] { return fmt::format("Screen Dimensions - {0} X {1}", ScreenWidth, ScreenHeight); });
}

}  // namespace Game
