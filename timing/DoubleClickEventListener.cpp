#include "timing/DoubleClickEventListener.h"

namespace Game {

void DoubleClickEventListener::OnTap(const platform::PointerEvent& event) {
    if (!mEnabled) {
        return;
    }
    const double now = event.time;
    // Strictly less than the window: taps exactly 0.3 s apart are two single
    // taps. The margin keeps that true whatever rounding the two times carry.
    constexpr double WINDOW = static_cast<double>(TIME_DELAY) - 1e-6;
    if (CurrentClickTime >= 0.0 && now - CurrentClickTime < WINDOW) {
        CurrentClickTime = -1.0;
        if (OnDoubleClick) {
            const auto handler = OnDoubleClick;  // the handler may rebind itself
            handler(CardIndex);
        }
    } else {
        CurrentClickTime = now;
    }
}

}  // namespace Game
