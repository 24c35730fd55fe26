/*
 * Passes questions and reports between the game and the browser page through plain C functions
 * that the page implements. Reads go through two small helpers, one for strings and one for
 * numbers, which hand the page an enum value saying what is wanted. Nothing is cached, so a
 * resized view shows at the next call. Reports go the other way as C strings and ints.
 */
#include "platform/web/WebPage.h"

#include <cstdlib>
#include <memory>

// The page's half: js/page.js.
extern "C" {
char* pellmara_page_text(int which);
double pellmara_page_number(int which);
int pellmara_page_open(const char* url);
void pellmara_page_keyboard(int on);
void pellmara_page_state(const char* state, int exitCode);
void pellmara_page_first_frame();
}

namespace platform {

namespace {

// Which text or number the page is asked for (as js/page.js numbers them).
enum PageText : int { QUERY = 0, ORIGIN, LANGUAGE, SYSTEM, BROWSER };
enum PageNumber : int { SCREEN_WIDTH = 0, SCREEN_HEIGHT, PIXEL_RATIO, VIEW_WIDTH, VIEW_HEIGHT, MOBILE };

// The page writes its text into the wasm heap; it is copied and freed here.
std::string Text(PageText which) {
    // The pointer owns the page's block, so it is freed even if building the string throws; null
    // becomes an empty string.
    const std::unique_ptr<char, decltype(&std::free)> text(pellmara_page_text(which), &std::free);
    return text ? std::string(text.get()) : std::string();
}

int Whole(PageNumber which) {
    // The cast cuts the fraction: 411.43 becomes 411.
    return static_cast<int>(pellmara_page_number(which));
}

}  // namespace

std::string WebPage::Query() {
    return Text(QUERY);
}
std::string WebPage::Origin() {
    return Text(ORIGIN);
}
std::string WebPage::Language() {
    return Text(LANGUAGE);
}
std::string WebPage::SystemName() {
    return Text(SYSTEM);
}
std::string WebPage::BrowserName() {
    return Text(BROWSER);
}

PixelSize WebPage::ScreenPixels() {
    return {Whole(SCREEN_WIDTH), Whole(SCREEN_HEIGHT)};
}

float WebPage::ScreenDpi() {
    constexpr double CSS_DPI = 96.0;
    // A ratio of 1.5 gives 144 dpi; Whole() would cut it to 1 and give 96.
    return static_cast<float>(CSS_DPI * pellmara_page_number(PIXEL_RATIO));
}

PixelSize WebPage::ViewPoints() {
    return {Whole(VIEW_WIDTH), Whole(VIEW_HEIGHT)};
}

bool WebPage::IsMobile() {
    return Whole(MOBILE) != 0;
}

void WebPage::ShowKeyboard(bool on) {
    pellmara_page_keyboard(on ? 1 : 0);
}

bool WebPage::OpenInNewTab(const std::string& url) {
    return pellmara_page_open(url.c_str()) != 0;
}

void WebPage::ReportState(const std::string& state, int exitCode) {
    pellmara_page_state(state.c_str(), exitCode);
}

void WebPage::ReportFirstFrame() {
    pellmara_page_first_frame();
}

}  // namespace platform
