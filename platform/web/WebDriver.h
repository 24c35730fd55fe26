#pragma once

#include <memory>
#include <string>

#include "platform/sdl/SdlDriver.h"

namespace platform {

// The driver of the web build: SDL2 in the browser (a canvas drawn through
// WebGL, web audio, the page's pointer and touch events), with what a browser
// does differently: the data folder is the page's persistent storage (mounted
// and loaded before the game starts), nothing ever waits, the screen and the
// device are the browser's, links open in a new tab.
class WebDriver final : public SdlDriver {
public:
    static constexpr const char* PLATFORM_NAME = "WebGL";
    // Where the page's persistent storage is mounted (js/storage.js).
    static constexpr const char* DATA_FOLDER = "/data/";
    // Where the packaged assets are.
    static constexpr const char* ASSET_FOLDER = "/assets";

    // A canvas of the page's size, its pixels at the device pixel ratio.
    // Null, with `error` saying why, when SDL or WebGL cannot start.
    static std::unique_ptr<WebDriver> Create(SdlDriverOptions options, std::string& error);

    WebDriver(const SdlDriverOptions& options, std::unique_ptr<SdlLibrary> library,
              std::unique_ptr<SdlWindow> window);

    // On a phone the page's own text field takes the focus, so that the
    // phone shows its keyboard (WebPage::ShowKeyboard).
    void StartTextInput() override;
    void StopTextInput() override;
    PixelSize GetDisplaySize() const override;
    float GetDisplayDpi() const override;
    bool OpenUrl(const std::string& url) override;
    std::string UserDataFolder() override;
    std::string PlatformName() const override;
    void DescribeDevice(DeviceFacts& facts) const override;
    // Never waits: the browser calls the next frame. What is due meanwhile
    // (the end of a resize) is still done.
    void WaitForEvents(double maxSeconds) override;

    // ------------------------------------------- beyond the contract
    // Whether input (or a wake-up) is waiting for the next frame.
    bool EventsWaiting() const;

private:
    bool mMobile;
};

}  // namespace platform
