#include "platform/web/WebInspector.h"

#include <emscripten.h>
#include <malloc.h>

#include <string_view>

#include "platform/Application.h"
#include "platform/elements/Element.h"

namespace {

platform::Application* gApp = nullptr;

// "Name", or "Ancestor/…/Name": each part the first element of that name
// below the one before (the first anywhere, for the first part).
platform::Element* Find(std::string_view path) {
    std::size_t slash = path.find('/');
    platform::Element* found = gApp->FindElement(path.substr(0, slash));
    while (found != nullptr && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        found = found->FindDescendant(path.substr(0, slash));
    }
    return found;
}

}  // namespace

extern "C" {
void pellmara_page_expose_finder();

// The centre of the element `nameOrPath` in the canvas's pixels, in `out`
// (x, y); 0 when it is not there or not shown.
EMSCRIPTEN_KEEPALIVE int pellmara_find_element(const char* nameOrPath, double* out) {
    platform::Element* element = gApp != nullptr && nameOrPath != nullptr ? Find(nameOrPath) : nullptr;
    if (element == nullptr || !element->IsActiveInHierarchy()) {
        return 0;
    }
    const platform::PixelPoint centre = gApp->View().ToPixels(element->WorldPosition());
    out[0] = centre.x;
    out[1] = centre.y;
    return 1;
}

// The bytes malloc has handed out and not had back (the heap the game holds,
// below the wasm memory's size).
EMSCRIPTEN_KEEPALIVE double pellmara_heap_in_use() {
    return static_cast<double>(mallinfo().uordblks);
}
}

namespace platform {

void WebInspector::Expose(Application& app) {
    gApp = &app;
    pellmara_page_expose_finder();
}

}  // namespace platform
