// Any bytes as a layout file: loading never fails; it gives either a tree or
// one message that names the file, never both. A tree has named elements
// (no '/') nested at most 64 deep. Templates come from fuzz/assets/layouts/.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files/Resources.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/layouts/LayoutLoader.h"

namespace {

constexpr const char* LABEL = "layouts/Fuzz.json";
constexpr int MAX_LEVELS = 64;

// The number of levels below `element`, or -1 when an element is badly named.
int CheckTree(const platform::Element& element, int level) {
    if (element.Name().empty() || element.Name().find('/') != std::string::npos || level > MAX_LEVELS) {
        return -1;
    }
    int deepest = level;
    for (const auto& child : element.Children()) {
        const int below = CheckTree(*child, level + 1);
        if (below < 0) {
            return -1;
        }
        deepest = std::max(deepest, below);
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::HeadlessDriver driver;
    static platform::Resources resources(driver, PELLMARA_FUZZ_ASSETS);
    static platform::LayoutLoader loader(resources);

    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const platform::LayoutResult result = loader.Parse(json, LABEL);
    if (result.Ok() != result.error.empty()) {
        std::abort();  // a tree or an error, never both or neither
    }
    if (!result.Ok()) {
        if (result.error.rfind(std::string(LABEL) + ": ", 0) != 0) {
            std::abort();  // every message names the file
        }
        return 0;
    }
    if (CheckTree(*result.root, 1) < 0) {
        std::abort();
    }
    return 0;
}
