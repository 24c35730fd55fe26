#pragma once

namespace platform {

class Application;

// For whoever drives the page in a test (a development run only): where an
// element of the game is on the page, by name, as a finger would find it.
//   window.pellmara.find("LoginButton") -> {x, y} (CSS pixels, its centre), or
//   null when there is no such element or it is not shown. A name may follow
//   the names of elements above it: "UserNameEntryDialog/ButtonOK".
class WebInspector {
public:
    // `app` must live as long as the page.
    static void Expose(Application& app);
};

}  // namespace platform
