#pragma once

#include <functional>
#include <string>

namespace Game {
class GameServices;
}

namespace Game::Dialog {

// Runs the name flow over the name dialog: opens it with the current name
// and, on submit, stores the new name, marks the name as entered, reports
// whether it changed and tells the backend when it did.
class EditNameDialogController {
public:
    // IsOpenNow false asks only while the name is empty, blank or "Guest".
    static void OpenPopup(GameServices& services, bool IsOpenNow,
                          std::function<void(const std::string&)> OnNameChanged);
};

}  // namespace Game::Dialog
