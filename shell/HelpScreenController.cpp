/*
 * Keeps the scrolling area of the help dialog as tall as the text in it. The fit runs directly
 * when the buttons are bound, and one frame late when the view changes, through a listener that
 * starts FitNextFrame on the dialog's element.
 */
#include "shell/HelpScreenController.h"

#include <algorithm>

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
#include "platform/Widgets.h"
#include "presentation/GameServices.h"
#include "shell/ShellWidgets.h"

namespace Game::Dialog {

namespace {

// After the other listeners of the new view have arranged the dialog for it.
platform::Routine FitNextFrame(platform::ElementRef help) {
    co_await platform::NextFrame();
    // The dialog may have been destroyed during the frame, so it is looked up again through the
    // reference.
    if (platform::Element* element = help.Get()) {
        if (auto* controller = element->GetComponent<HelpScreenController>()) {
            controller->FitRulesToTheirText();
        }
    }
}

}  // namespace

HelpScreenController::HelpScreenController(platform::Element& owner, GameServices& services)
    : ShownDialog(owner, EnumDialogs::HelpDialog, services) {
    // The listener holds a reference instead of this, so it does nothing once the element is gone.
    // A hidden dialog is skipped.
    services.App().GetStage().AddViewListener(owner.Ref(), [help = owner.Ref()] {
        if (platform::Element* element = help.Get(); element != nullptr && element->IsActiveInHierarchy()) {
            element->StartRoutine(FitNextFrame(help));
        }
    });
}

void HelpScreenController::SetButtonClickEvent() {
    ShellWidgets::BindClick(Owner(), "ButtonClose", [this] { OnCloseButtonClicked(); });
    FitRulesToTheirText();
}

void HelpScreenController::FitRulesToTheirText() {
    platform::Element* scroll = Owner().FindDescendant("RulesScroll");
    auto* area = scroll ? scroll->GetComponent<platform::ScrollArea>() : nullptr;
    platform::Element* content = area ? area->Content() : nullptr;
    const auto* text = content ? content->GetComponent<platform::Text>() : nullptr;
    if (text == nullptr) {
        MyLogger::LogWarning(this, "FitRulesToTheirText=>no rules text in the help");
        return;
    }
    // Never shorter than the visible area: with a 600 high area, a 900 high text gives 924, while
    // a 500 high text gives 600 and not 524.
    const float height = std::max(scroll->Size().y, text->Layout().extent.y + RULES_BOTTOM_MARGIN);
    content->SetSize({content->Size().x, height});
    area->ScrollToStart();
}

void HelpScreenController::OnCloseButtonClicked() {
    MyLogger::Log(this, "OnCloseButtonClicked");
    PlayClick();
    CloseScreen();
}

}  // namespace Game::Dialog
