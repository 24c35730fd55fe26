#include "platform/layouts/LayoutCheck.h"

#include <string>
#include <vector>

namespace platform {

Routine VerifyLayoutsInTurn(LayoutLoader* layouts) {
    // Started before the first frame, a routine would resume inside it; the
    // second wait lets that frame be drawn first.
    co_await NextFrame();
    co_await NextFrame();
    const std::vector<std::string> names = layouts->LayoutNames();
    for (const std::string& name : names) {
        if (!layouts->Verify(name)) {
            break;  // reported; the program is ending
        }
        co_await NextFrame();
    }
}

}  // namespace platform
