#pragma once

#include <functional>
#include <string>

namespace Game {

// What one full-screen show tells its caller; every callback may be absent.
struct AdsListener {
    using Callback = std::function<void(const std::string&)>;
    Callback onError;
    Callback OnDidStart;
    Callback OnReady;
    Callback OnFailed;
    Callback OnSkipped;
    Callback OnFinished;
};

}  // namespace Game
