#include "presentation/ButtonPointerHandlerEventListener.h"

#include "common/core/MyLogger.h"

namespace Game {

void ButtonPointerHandlerEventListener::OnPointerEnter(const platform::PointerEvent&) {
    MyLogger::Log(this, "OnPointerEnter");
    if (ActionOnPointerEnter) {
        ActionOnPointerEnter();
    }
}

void ButtonPointerHandlerEventListener::OnPointerExit(const platform::PointerEvent&) {
    MyLogger::Log(this, "OnPointerExit");
    if (ActionOnPointerExit) {
        ActionOnPointerExit();
    }
}

}  // namespace Game
