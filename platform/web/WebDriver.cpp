#include "platform/web/WebDriver.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/device/DeviceFacts.h"
#include "platform/web/PagePictures.h"
#include "platform/web/WebPage.h"

// Text typed into the page's own field (js/page.js), as SDL's text input: in
// pieces of whole characters that fit an SDL text event.
extern "C" EMSCRIPTEN_KEEPALIVE void pellmara_page_typed(const char* text) {
    const std::string typed = text != nullptr ? text : "";
    std::size_t at = 0;
    while (at < typed.size()) {
        std::size_t end = std::min(typed.size(), at + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (end < typed.size() && end > at && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) {
            --end;  // not inside a character
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.timestamp = SDL_GetTicks();
        typed.copy(event.text.text, end - at, at);
        SDL_PushEvent(&event);
        at = end;
    }
}

namespace platform {

std::unique_ptr<WebDriver> WebDriver::Create(SdlDriverOptions options, std::string& error) {
    // The window is the page's canvas: its size follows the page (SDL reads the
    // canvas's CSS size, index.html fills the page with it) and its pixels the
    // device pixel ratio.
    const PixelSize view = WebPage::ViewPoints();
    options.width = std::max(view.width, 1);
    options.height = std::max(view.height, 1);
    options.offscreen = false;
    options.hiddenWindow = false;
    // The last frame is never read back in a page: no frame target.
    options.readableFrames = false;
    // No threads in a page: the first scene's pictures come as the browser
    // decoded them, the others are decoded when first drawn.
    options.prefetchImages.clear();
    auto library = SdlLibrary::Start(true, error);
    if (!library) {
        return nullptr;
    }
    auto window = SdlWindow::Open(options, error);
    if (!window) {
        return nullptr;
    }
    return std::make_unique<WebDriver>(options, std::move(library), std::move(window));
}

WebDriver::WebDriver(const SdlDriverOptions& options, std::unique_ptr<SdlLibrary> library,
                     std::unique_ptr<SdlWindow> window)
    : SdlDriver(options, std::move(library), std::move(window), std::make_unique<PagePictures>()),
      mMobile(WebPage::IsMobile()) {}

void WebDriver::StartTextInput() {
    SdlDriver::StartTextInput();
    if (mMobile) {
        WebPage::ShowKeyboard(true);
    }
}

void WebDriver::StopTextInput() {
    SdlDriver::StopTextInput();
    if (mMobile) {
        WebPage::ShowKeyboard(false);
    }
}

PixelSize WebDriver::GetDisplaySize() const {
    return WebPage::ScreenPixels();
}

float WebDriver::GetDisplayDpi() const {
    return WebPage::ScreenDpi();
}

bool WebDriver::OpenUrl(const std::string& url) {
    return WebPage::OpenInNewTab(url);
}

std::string WebDriver::UserDataFolder() {
    return DATA_FOLDER;
}

std::string WebDriver::PlatformName() const {
    return PLATFORM_NAME;
}

void WebDriver::DescribeDevice(DeviceFacts& facts) const {
    facts.webBuild = true;
    facts.platformName = PLATFORM_NAME;
    facts.mobile = WebPage::IsMobile();
    facts.deviceType = facts.mobile ? "Handheld" : "Desktop";
    facts.deviceModel = WebPage::SystemName();
    facts.deviceName = WebPage::BrowserName();
    facts.language = DeviceFacts::LanguageName(WebPage::Language());
    facts.screenSize = WebPage::ScreenPixels();
    facts.screenDpi = WebPage::ScreenDpi();
}

void WebDriver::WaitForEvents(double maxSeconds) {
    (void)maxSeconds;
    SdlDriver::WaitForEvents(0.0);
}

bool WebDriver::EventsWaiting() const {
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

}  // namespace platform
