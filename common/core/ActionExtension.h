#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Game {

class ActionExtension {
public:
    // Calls an optional action: an absent one is skipped.
    template <class Action, class... Args>
    static void Run(const Action& action, Args&&... args) {
        if (action) {
            action(std::forward<Args>(args)...);
        }
    }

    // The action, run by the first call only (copies share that): for a
    // continuation handed to a service outside the game, which may report the
    // same end more than once.
    template <class... Args>
    static std::function<void(Args...)> AtMostOnce(std::function<void()> action) {
        auto pending = std::make_shared<std::function<void()>>(std::move(action));
        return [pending](Args...) {
            if (auto run = std::exchange(*pending, {})) {
                run();
            }
        };
    }
};

}  // namespace Game
