/*
 * Shows one message bar on the persistent root and hides it again with a timed routine. Show gets
 * the element from Bar, which builds it once and reuses it while it lives, then writes the text,
 * lets Place size it for the current canvas, activates it and restarts the timer. Bar records the
 * layout's heights before Place can change them, so a wide view can get them back after a tall
 * one.
 */
#include "shell/NoticeBarController.h"

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Routines.h"
#include "platform/Widgets.h"
#include "presentation/TextPill.h"

namespace Game {

namespace {

// Holds a reference and not a pointer, since the bar may be destroyed during the wait; there is
// then nothing to hide.
platform::Routine HideLater(platform::ElementRef bar) {
    co_await platform::WaitSeconds(NoticeBarController::SHOW_SECONDS);
    if (platform::Element* element = bar.Get()) {
        element->SetActive(false);
    }
}

platform::Text* TextOf(const platform::Element& bar) {
    platform::Element* text = bar.FindDescendant("Text");
    return text != nullptr ? text->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

NoticeBarController::NoticeBarController(platform::Application& app) : mApp(app) {}

NoticeBarController::~NoticeBarController() {
    if (platform::Element* bar = mBar.Get()) {
        bar->Destroy();
    }
}

platform::Element* NoticeBarController::Bar() {
    if (platform::Element* bar = mBar.Get()) {
        return bar;
    }
    platform::Element* bar = mApp.Layouts().Instantiate(LAYOUT, mApp.PersistentRoot());
    platform::Text* text = bar != nullptr ? TextOf(*bar) : nullptr;
    if (text == nullptr) {
        return nullptr;
    }
    mBar = bar->Ref();
    mBarHeight = bar->Size().y;
    mTextHeight = text->Owner().Size().y;
    text->SetRichTextEnabled(false);  // a reason from the system is shown as it is
    return bar;
}

void NoticeBarController::Place(platform::Element& bar, platform::Text& text) const {
    const Vector2 canvas = mApp.View().canvas;
    const bool tall = canvas.y > canvas.x;
    const float scale = tall ? PORTRAIT_SCALE : 1.0f;
    bar.SetScale(scale);
    text.SetWrap(tall);
    if (tall) {
        // Sizes are set before scaling, hence the division: a canvas 1080 wide gives (1080 - 60) /
        // 1.7 = 600, which is drawn 1020 wide.
        const float width = (canvas.x - 2.0f * MARGIN) / scale;
        bar.SetSize({width, PORTRAIT_HEIGHT});
        text.Owner().SetSize({width - 60.0f, PORTRAIT_HEIGHT - 8.0f});
        text.Owner().SetPosition({0.0f, 0.0f});
    } else {
        // After a tall view the bar and its text still have the portrait heights, so the layout's
        // own are restored before the width is fitted.
        bar.SetSize({bar.Size().x, mBarHeight});
        text.Owner().SetSize({text.Owner().Size().x, mTextHeight});
        Playing::FitPillToText(bar, text, {60.0f, 0.0f, 400.0f, false});
    }
    // Needs the final size, so it comes last. On a tall canvas 1920 high, -960 + 30 + 100 * 1.7 /
    // 2 = -845 puts the bar's lower edge at -930, MARGIN above the view's edge.
    bar.SetPosition({0.0f, -canvas.y / 2.0f + MARGIN + bar.Size().y * scale / 2.0f});
}

void NoticeBarController::Show(const std::string& message) {
    platform::Element* bar = Bar();
    if (bar == nullptr) {
        MyLogger::LogError(this, "Show=>no notice bar to show: " + message);
        return;
    }
    // Not tested for null because Bar keeps an element only after finding its text component.
    platform::Text& text = *TextOf(*bar);
    // Over whatever was built on the persistent root since (a scene cover, an advertisement).
    bar->SetAsLastSibling();
    text.SetText(message);
    Place(*bar, text);
    bar->SetActive(true);
    if (mAutoHide != 0) {
        // The earlier timer would cut the new message short: with messages at 0 and 4 seconds, the
        // bar would go at 6 and not at 10.
        bar->StopRoutine(mAutoHide);
    }
    mAutoHide = bar->StartRoutine(HideLater(bar->Ref()));
}

bool NoticeBarController::IsShown() const {
    const platform::Element* bar = mBar.Get();
    return bar != nullptr && bar->IsActiveSelf();
}

// Gives the latest text even after the bar has hidden itself, and an empty string before the first
// one is built; IsShown tells whether it is still up.
std::string NoticeBarController::Message() const {
    const platform::Element* bar = mBar.Get();
    platform::Text* text = bar != nullptr ? TextOf(*bar) : nullptr;
    return text != nullptr ? text->GetText() : std::string();
}

}  // namespace Game
