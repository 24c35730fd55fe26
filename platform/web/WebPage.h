#pragma once

#include <string>

#include "platform/DriverTypes.h"

namespace platform {

// What the page the game runs in tells about itself and the browser. Every
// call asks the browser anew; all are main thread only.
class WebPage {
public:
    // The address's query string without its "?" ("autoplay&games=1"), raw.
    static std::string Query();
    // The page's origin ("https://example.org:8443"); empty for a page from a file.
    static std::string Origin();

    // The browser's screen in device pixels, and its density (96 dpi at a
    // device pixel ratio of 1).
    static PixelSize ScreenPixels();
    static float ScreenDpi();
    // The size of the page's view in CSS pixels (what a window's size is in points).
    static PixelSize ViewPoints();
    // The language the browser asks pages for, e.g. "de-DE".
    static std::string Language();
    // A phone or tablet: the browser says so, or its only pointer is a finger.
    static bool IsMobile();
    // The operating system the browser reports, e.g. "Linux x86_64", and the
    // browser's own name and version, e.g. "Chromium 156".
    static std::string SystemName();
    static std::string BrowserName();

    // While on, the page's own text field has the focus (a phone shows its
    // keyboard for it) and what is typed there arrives as SDL text input.
    static void ShowKeyboard(bool on);

    // Opens `url` in a new tab that cannot reach back into this page.
    static bool OpenInNewTab(const std::string& url);
    // Tells the page (and whoever drives it) the game's state: "running",
    // "ended" with its exit code.
    static void ReportState(const std::string& state, int exitCode);
    // Tells the page that the game's first frame is drawn (window.pellmara.firstFrameAt).
    static void ReportFirstFrame();
};

}  // namespace platform
