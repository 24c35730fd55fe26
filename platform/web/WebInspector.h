#pragma once

namespace platform {

class Application;

// For whoever drives the page in a test (a development run only): where an
// element of the game is on the page, by name, as a finger would find it.
//   window.pellmara.find("LoginButton") -> {x, y} (CSS pixels, its centre), or
//   null when there is no such element or it is not shown. A name may follow
//   the names of elements above it: "UserNameEntryDialog/ButtonOK".
//   window.pellmara.heapInUse() -> the bytes of the wasm heap malloc has handed
//   out (window.pellmara.heapBytes() is the heap's whole size).
class WebInspector {
public:
    // `app` must live as long as the page.
    static void Expose(Application& app);
};

}  // namespace platform
