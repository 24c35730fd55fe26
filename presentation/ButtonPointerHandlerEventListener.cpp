/*
 * Passes each pointer enter and exit to the logger, then runs the matching action, so the log
 * entry comes before whatever the action does.
 */
#include "presentation/ButtonPointerHandlerEventListener.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"

namespace Game {

void ButtonPointerHandlerEventListener::OnPointerEnter(const platform::PointerEvent&) {
    MyLogger::Log(this, "OnPointerEnter");
    ActionExtension::Run(ActionOnPointerEnter);
}

void ButtonPointerHandlerEventListener::OnPointerExit(const platform::PointerEvent&) {
    MyLogger::Log(this, "OnPointerExit");
    ActionExtension::Run(ActionOnPointerExit);
}

}  // namespace Game
