#pragma once

#include <string>

namespace platform {

class Driver;

// The user's data folder for this program: preferences, the device id and
// the services' files. `--data-dir DIR` (passed here as `overrideFolder`)
// wins over the driver's per-user folder (SDL: ~/.local/share/Lorvane/Pellmara/).
class DataFolder {
public:
    // The folder, ending in '/', created if needed, with the temporaries of
    // interrupted saves removed; empty (and said to the player) when there is
    // none that can be written.
    static std::string Resolve(Driver& driver, const std::string& overrideFolder);
};

}  // namespace platform
